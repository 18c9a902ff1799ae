"""sornlib.dask: identification past one machine, on a Dask cluster.

Every record is what ``sorn --json`` gives for that file. Inputs may be a
list or a Dask bag of paths, a folder (its first levels listed here, the
rest walked on the workers, partition by partition), a glob, or fsspec URLs
(``file://``, ``memory://``, ``s3://``...), which are read by ranges: the
head, then at most two ranges for the strings, never the whole object.

    >>> from dask.distributed import Client
    >>> import sornlib.dask as sd
    >>> client = Client("tcp://scheduler:8786")
    >>> bag = sd.identify("/archive", partition_size=2000)
    >>> sd.to_dataframe(bag).status.value_counts().compute()
    >>> sd.write_jsonl("/archive", "/shared/out.jsonl")   # resumable

Each worker process loads a pack once and keeps it for every task that
uses it; a custom pack travels to the workers as bytes (one transfer per
worker), so they need no copy of the pack file. The built-in pack travels
as its identity: the workers' sornlib must have the same one.

Computations run on the current Dask scheduler: a ``distributed.Client``
when one is active, else Dask's default for bags.
"""

from __future__ import annotations

import errno
import glob as _glob
import json
import os
import re
import stat
import threading
import uuid
from collections import Counter
from pathlib import Path
from typing import Any, Dict, Iterable, Iterator, List, NamedTuple, Optional, Sequence, Tuple, Union

import dask
import dask.bag as db
from dask.base import tokenize

import sornlib
from sornlib import Identifier, Pack, Result, UsageError, _native

__all__ = [
    "DEFAULT_PARTITION_SIZE",
    "NameList",
    "WriteSummary",
    "identify",
    "pack_loads",
    "summary_lines",
    "to_dataframe",
    "write_csv",
    "write_jsonl",
]

DEFAULT_PARTITION_SIZE = 1000
"""Names in one partition (one task) when a list, glob or folder is split."""

_URL = re.compile(r"^[A-Za-z][A-Za-z0-9+.\-]*://")
_GLOB = re.compile(r"[*?\[]")
# A folder's first levels are listed on the client until there are this
# many subtrees to hand out, at most this deep: the rest is walked by tasks.
_WALK_UNITS = 64
_WALK_DEPTH = 4

Paths = Union[str, os.PathLike, Sequence[Any], db.Bag]

# --- the pack on the workers -------------------------------------------------


class _PackSpec:
    """What tasks need to find or load a pack: its identity, and its bytes
    unless it is the built-in pack."""

    __slots__ = ("identity", "data")

    def __init__(self, identity: Tuple[int, str], data: Optional[bytes]):
        self.identity = tuple(identity)
        self.data = data

    def __reduce__(self):
        return (_PackSpec, (self.identity, self.data))


def _spec_of(pack) -> _PackSpec:
    p = sornlib._as_pack(pack)
    return _PackSpec(p.identity, None if p.is_default else p.to_bytes())


_identifiers: Dict[Tuple[int, str], Identifier] = {}
_identifiers_lock = threading.Lock()
_loads = 0


def _identifier(spec: _PackSpec) -> Identifier:
    """This process's identifier for the pack: made at its first task."""
    global _loads
    ident = _identifiers.get(spec.identity)
    if ident is not None:
        return ident
    with _identifiers_lock:
        ident = _identifiers.get(spec.identity)
        if ident is None:
            if spec.data is None:
                pack = sornlib._default_pack_of_identity(spec.identity)
            else:
                pack = Pack(spec.data)
                if pack.identity != spec.identity:
                    raise UsageError("the pack's bytes do not match its identity")
            ident = Identifier(pack)
            _identifiers[spec.identity] = ident
            _loads += 1
    return ident


def pack_loads() -> int:
    """Packs this process has loaded for tasks: one per pack, whatever the
    number of tasks (``client.run(sornlib.dask.pack_loads)`` asks each
    worker)."""
    return _loads


# --- reading one name --------------------------------------------------------


def _is_url(name: Any) -> bool:
    return isinstance(name, str) and _URL.match(name) is not None


def _identify_url(ident: Identifier, url: str, explain: bool) -> Result:
    """An fsspec object, by ranged reads; what cannot be read is an error
    result, as for a path."""
    import fsspec

    try:
        fs, path = fsspec.core.url_to_fs(url)
        info = fs.info(path)
    except FileNotFoundError:
        return _native.unread_result(url, "error", os.strerror(errno.ENOENT))
    except (OSError, ValueError, ImportError) as e:
        return _native.unread_result(url, "error", _reason(e))
    if info.get("type") == "directory":
        return _native.unread_result(url, "folder")
    try:
        size = info.get("size")
        if size is None:  # no size known: read once, head and tail kept
            with fs.open(path, "rb") as f:
                return ident.identify_stream(f, name=url, explain=explain)
        return ident.identify_ranged(
            int(size), lambda at, n: fs.cat_file(path, start=at, end=at + n),
            name=url, explain=explain)
    except OSError as e:
        return _native.unread_result(url, "error", _reason(e))


def _reason(e: BaseException) -> str:
    if isinstance(e, OSError) and e.strerror:
        return e.strerror
    return str(e) or type(e).__name__


def _results(ident: Identifier, names: Iterable[Any], follow: bool,
             explain: bool) -> Iterator[Result]:
    """Results of names in order: runs of paths through the identifier's
    workers, URLs one by one."""
    run: List[Any] = []
    for name in names:
        if not _is_url(name):
            run.append(name)
            continue
        if run:
            yield from ident.identify_paths(run, jobs=1, explain=explain, follow_links=follow)
            run = []
        yield _identify_url(ident, name, explain)
    if run:
        yield from ident.identify_paths(run, jobs=1, explain=explain, follow_links=follow)


def _listed(path: str, start: int, end: int, separator: bytes) -> List[str]:
    """The names of a name list between two byte offsets (each at the start
    of a name); empty names are dropped, as sorn -f drops them."""
    with open(path, "rb") as f:
        f.seek(start)
        data = f.read(end - start)
    return [os.fsdecode(n) for n in data.split(separator) if n]


# A partition of a plan is a list of parts, each one of:
#   ("names", [name, ...], follow)     names given, or entries a walk found
#   ("tree", folder, follow_links)     a folder walked by the task
#   ("list", path, start, end, sep)    the names of a name list in a byte range
def _part_results(parts: Sequence[tuple], spec: _PackSpec, explain: bool) -> Iterator[Result]:
    ident = _identifier(spec)
    for part in parts:
        if part[0] == "tree":
            yield from ident.identify_walk(part[1], follow_links=part[2], jobs=1,
                                           explain=explain)
        elif part[0] == "list":
            yield from _results(ident, _listed(*part[1:]), True, explain)
        else:
            yield from _results(ident, part[1], part[2], explain)


def _records(results: Iterable[Result], spec: _PackSpec, explain: bool,
             inside: bool) -> List[dict]:
    """The results' records; with ``inside``, a local file that was read is
    given as ``sorn -Z`` gives it: its members' records, then its own."""
    out: List[dict] = []
    for r in results:
        record = r.to_dict()
        if inside and record["status"] in ("identified", "unknown") and not _is_url(r.path):
            out.extend(m.to_dict() for m in _identifier(spec).identify_members(
                r.path, explain=explain))
        else:
            out.append(record)
    return out


def _records_of_parts(parts, spec, explain, inside=False) -> List[dict]:
    return _records(_part_results(parts, spec, explain), spec, explain, inside)


def _records_of_names(names, spec, explain, inside=False) -> List[dict]:
    return _records(_results(_identifier(spec), names, True, explain), spec, explain, inside)


# --- planning: what each partition holds -------------------------------------


def _join(folder: str, name: str) -> str:
    return folder + name if folder.endswith("/") else folder + "/" + name


def _walk_plan(root: str, partition_size: int, follow_links: bool) -> List[List[tuple]]:
    """A folder as partitions in walk order (depth first, entries in byte
    order of their names, as sorn -r). Subtrees are walked by tasks; the
    first levels are listed here until there are enough to share out
    (following links, the whole folder is one task)."""
    units: List[tuple] = [("tree", root)]
    # Following links, a folder met twice is walked once (as sorn -r -L):
    # only one walker can know, so the folder is walked by one task.
    for _ in range(0 if follow_links else _WALK_DEPTH):
        trees = sum(1 for u in units if u[0] == "tree")
        if trees == 0 or trees >= _WALK_UNITS:
            break
        expanded: List[tuple] = []
        for unit in units:
            if unit[0] != "tree":
                expanded.append(unit)
                continue
            try:
                entries = sorted(os.listdir(os.fsencode(unit[1])))
            except OSError:
                expanded.append(unit)  # the task's walk reports it
                continue
            for entry in entries:
                path = _join(unit[1], os.fsdecode(entry))
                try:
                    st = os.lstat(path)
                except OSError:
                    expanded.append(("entry", path))  # reported by the task
                    continue
                # Links are reported as the walk finds them, not followed.
                expanded.append(("tree", path) if stat.S_ISDIR(st.st_mode) else ("entry", path))
        units = expanded

    partitions: List[List[tuple]] = []
    run: List[str] = []

    def flush() -> None:
        for i in range(0, len(run), partition_size):
            partitions.append([("names", run[i:i + partition_size], follow_links)])
        run.clear()

    for unit in units:
        if unit[0] == "entry":
            run.append(unit[1])
        else:
            flush()
            partitions.append([("tree", unit[1], follow_links)])
    flush()
    return partitions


def _names_plan(names: Sequence[Any], partition_size: int) -> List[List[tuple]]:
    return [[("names", list(names[i:i + partition_size]), True)]
            for i in range(0, len(names), partition_size)]


class NameList:
    """A file of names, one a line (or NUL-separated with ``nul=True``), as
    ``sorn -f`` reads it. The client reads it once to cut it into
    partitions of ``partition_size`` names; each task reads its own byte
    range of it, so the names never travel with the tasks. The file must be
    at the same path on the workers (a shared file system)."""

    __slots__ = ("path", "nul")

    def __init__(self, path: Union[str, os.PathLike], nul: bool = False):
        self.path = os.path.abspath(os.fspath(path))
        self.nul = nul

    def __repr__(self) -> str:
        return f"NameList({self.path!r}, nul={self.nul})"


def _list_plan(names: NameList, partition_size: int) -> List[List[tuple]]:
    separator = b"\0" if names.nul else b"\n"
    with open(names.path, "rb") as f:
        data = f.read()
    partitions: List[List[tuple]] = []
    start = at = count = 0
    while at < len(data):
        end = data.find(separator, at)
        end = len(data) if end < 0 else end + 1
        if end - at > 1 or data[at:end] != separator:  # an empty name does not count
            count += 1
        at = end
        if count == partition_size:
            partitions.append([("list", names.path, start, at, separator)])
            start, count = at, 0
    if count:
        partitions.append([("list", names.path, start, at, separator)])
    return partitions


def _expand_url(url: str) -> List[str]:
    import fsspec

    fs, path = fsspec.core.url_to_fs(url)
    if _GLOB.search(path):
        found = fs.glob(path)
    elif fs.isdir(path):
        found = fs.find(path)
    else:
        return [url]
    return [fs.unstrip_protocol(p) for p in sorted(found)]


def _plan(paths: Paths, partition_size: int, follow_links: bool):
    """("parts", partitions) for inputs listed here, ("bag", bag) for a bag."""
    if partition_size < 1:
        raise UsageError(f"partition_size must be at least 1, not {partition_size}")
    if isinstance(paths, db.Bag):
        return ("bag", paths)
    if isinstance(paths, NameList):
        return ("parts", _list_plan(paths, partition_size))
    if isinstance(paths, (str, os.PathLike)):
        name = os.fspath(paths)
        if isinstance(name, bytes):
            name = os.fsdecode(name)
        if _is_url(name):
            return ("parts", _names_plan(_expand_url(name), partition_size))
        if os.path.isdir(name):
            return ("parts", _walk_plan(name, partition_size, follow_links))
        if _GLOB.search(name) and not os.path.lexists(name):
            found = sorted(_glob.glob(name, recursive=True), key=os.fsencode)
            return ("parts", _names_plan(found, partition_size))
        return ("parts", _names_plan([name], partition_size))
    if paths is None:
        raise TypeError("paths must be a path, a folder, a glob, URLs, a list or a bag, not None")
    names = [os.fsdecode(p) if isinstance(p, bytes) else
             (os.fspath(p) if isinstance(p, os.PathLike) else p) for p in paths]
    return ("parts", _names_plan(names, partition_size))


# --- the public calls --------------------------------------------------------


class _Opaque:
    """A partition's names, handed to a task as they are: Dask does not walk
    through them looking for its own objects (which costs, per name)."""

    __slots__ = ("value",)

    def __init__(self, value):
        self.value = value

    def __reduce__(self):
        return (_Opaque, (self.value,))




def identify(paths: Paths, *, pack=None, partition_size: int = DEFAULT_PARTITION_SIZE,
             explain: bool = False, follow_links: bool = False, inside: bool = False) -> db.Bag:
    """A bag of records, one per file, each the dict that ``sorn --json``
    prints for it (``explain`` adds each candidate's "explain", as
    ``--explain``; ``inside`` gives each local archive as ``sorn -Z --json``
    does, its members' records before its own, with sorn's default caps).

    ``paths``: a list (or any iterable) of paths and URLs, a bag of them, a
    :class:`NameList` (a file of names, read by the tasks), a folder (walked
    as ``sorn -r``, links reported unless ``follow_links``), a glob pattern,
    or an fsspec URL (of an object, a folder or a glob).
    ``pack``: the built-in pack (None), a :class:`sornlib.Pack`, a pack
    file's path or a pack's bytes. A file that cannot be read gives a record
    with status "error"; it never fails the task.
    """
    spec = dask.delayed(_spec_of(pack), pure=True, traverse=False)
    kind, plan = _plan(paths, partition_size, follow_links)
    if kind == "bag":
        return plan.map_partitions(_records_of_names, spec, explain, inside)
    if not plan:
        return db.from_sequence([], npartitions=1)
    parts = db.from_sequence([_Opaque(p) for p in plan], partition_size=1)
    return parts.map_partitions(_records_of_opaque_parts, spec, explain, inside)


def _records_of_opaque_parts(partitions, spec, explain, inside=False) -> List[dict]:
    out: List[dict] = []
    for parts in partitions:
        out.extend(_records_of_parts(parts.value, spec, explain, inside))
    return out


_COLUMNS = {
    "file": "object", "status": "object", "detail": "object", "size": "Int64",
    "total_points": "Int64", "candidates": "Int64", "id": "object", "type": "object",
    "ext": "object",
    "mime": "object", "points": "Int64", "share": "float64",
}


def _row(record: dict) -> dict:
    candidates = record.get("candidates") or []
    best = candidates[0] if candidates else {}
    return {
        "file": record.get("file"), "status": record.get("status"),
        "detail": record.get("detail"), "size": record.get("size"),
        "total_points": record.get("total_points"),
        "candidates": len(candidates) if "candidates" in record else None,
        "id": best.get("id"), "type": best.get("type"), "ext": best.get("ext"),
        "mime": best.get("mime"),
        "points": best.get("points"), "share": best.get("share"),
    }


def to_dataframe(bag: db.Bag):
    """A Dask DataFrame of a bag of records: one row per file, with its best
    candidate's id, type, ext, mime, points and share (empty when there is
    none) and the number of candidates."""
    import pandas as pd

    meta = pd.DataFrame({name: pd.Series(dtype=dtype) for name, dtype in _COLUMNS.items()})
    return bag.map(_row).to_dataframe(meta=meta)


# --- writing, partition by partition -----------------------------------------


class WriteSummary(NamedTuple):
    """What a write did: the partitions in all, those written by this run
    and those found already written, and the count of files by type."""

    folder: str
    partitions: int
    written: List[int]
    skipped: List[int]
    counts: Counter


_SUFFIX = {"jsonl": ".jsonl", "csv": ".csv"}


def _part_name(index: int, fmt: str) -> str:
    return f"part-{index:05d}{_SUFFIX[fmt]}"


def _key(status: str, type_: Optional[str], ext: Optional[str], detail: Optional[str]) -> str:
    if status == "identified":
        return (type_ or "definition (no type name)") + (f" ({ext})" if ext else "")
    if status == "error":
        return "(unreadable)"
    if status == "link":
        return "(symbolic link)"
    if status in ("folder", "unknown"):
        return f"({status})"
    return f"({detail or status})"


def summary_key(record: dict) -> str:
    """What the summary counts a record as: its best type and extension, or
    its status in brackets, as ``sorn --summary``."""
    best = (record.get("candidates") or [{}])[0]
    return _key(record.get("status"), best.get("type"), best.get("ext"), record.get("detail"))


def _result_key(r: Result) -> str:
    best = r.best
    return _key(r.status, best and best.type, best and best.ext, r.detail)


def summary_lines(counts: Counter) -> List[str]:
    """The summary table, most frequent type first, as ``sorn --summary``."""
    rows = sorted(counts.items(), key=lambda kv: (-kv[1], kv[0]))
    lines = [f"{'files':>8}  type"]
    lines += [f"{n:>8}  {key}" for key, n in rows]
    lines.append(f"{sum(counts.values()):>8}  in all")
    return lines


def _write_atomically(path: str, text: str) -> None:
    # A partition is there whole or not at all: written beside, then renamed.
    folder, name = os.path.split(path)
    tmp = os.path.join(folder, f".{name}.{uuid.uuid4().hex}.tmp")
    with open(tmp, "w", encoding="utf-8", newline="") as f:
        f.write(text)
        f.flush()
        os.fsync(f.fileno())
    os.replace(tmp, path)


def _summary_name(path: str) -> str:
    folder, name = os.path.split(path)
    return os.path.join(folder, f".{name}.summary.json")


def _write_results(results: Iterable[Result], path: str, fmt: str, top: int) -> Counter:
    counts: Counter = Counter()
    kept: List[Result] = []
    lines: List[str] = []
    for r in results:
        counts[_result_key(r)] += 1
        if fmt == "jsonl":
            lines.append(r.to_json() + "\n")
        else:
            kept.append(r)
    text = "".join(lines) if fmt == "jsonl" else _native.csv_text(kept, top)
    # The counts first: a partition that is there has its counts beside it.
    _write_atomically(_summary_name(path), json.dumps(counts) + "\n")
    _write_atomically(path, text)
    return counts


def _write_parts(parts: _Opaque, spec, explain, fmt, top, path) -> Counter:
    return _write_results(_part_results(parts.value, spec, explain), path, fmt, top)


def _write_names(names, spec, explain, fmt, top, path) -> Counter:
    return _write_results(_results(_identifier(spec), names, True, explain), path, fmt, top)


def _counts_written(path: str) -> Counter:
    try:
        return Counter(json.loads(Path(_summary_name(path)).read_text()))
    except (OSError, ValueError):
        return Counter()


def _write(paths: Paths, out, fmt: str, *, pack, partition_size, explain, follow_links,
           top, progress) -> WriteSummary:
    folder = Path(out)
    spec_value = _spec_of(pack)
    spec = dask.delayed(spec_value, pure=True, traverse=False)
    kind, plan = _plan(paths, partition_size, follow_links)
    if kind == "bag":
        inputs = plan.to_delayed()
        fingerprint = tokenize(plan.name, spec_value.identity, explain, fmt, top)
    else:
        inputs = plan
        fingerprint = tokenize(plan, spec_value.identity, explain, fmt, top)
    n = len(inputs)

    folder.mkdir(parents=True, exist_ok=True)
    manifest = folder / "_manifest.json"
    wanted = {"partitions": n, "format": fmt, "fingerprint": fingerprint}
    if manifest.exists():
        found = json.loads(manifest.read_text())
        if found != wanted:
            raise UsageError(
                f"{folder} holds the partitions of another run (other inputs, pack or "
                "options): write to another folder, or empty this one")
    else:
        _write_atomically(str(manifest), json.dumps(wanted) + "\n")
    for stale in folder.glob(".part-*.tmp"):
        stale.unlink(missing_ok=True)  # left by a task that was stopped while writing

    names = [str(folder / _part_name(i, fmt)) for i in range(n)]
    todo = [i for i in range(n) if not os.path.exists(names[i])]
    done = sorted(set(range(n)) - set(todo))
    writer = _write_names if kind == "bag" else _write_parts
    tasks = [dask.delayed(writer, pure=False)(
        inputs[i] if kind == "bag" else _Opaque(inputs[i]), spec, explain, fmt, top, names[i])
        for i in todo]
    counts = Counter()
    for i in done:
        counts.update(_counts_written(names[i]))
    for c in _compute(tasks, progress):
        counts.update(c)
    return WriteSummary(str(folder), n, todo, done, counts)


def _compute(tasks: list, progress: bool) -> list:
    if not tasks:
        return []
    try:
        from distributed import default_client

        client = default_client()
    except (ImportError, ValueError):
        client = None
    if client is None:
        if progress:
            from dask.diagnostics import ProgressBar

            with ProgressBar():
                return list(dask.compute(*tasks))
        return list(dask.compute(*tasks))
    futures = client.compute(tasks)
    if progress:
        from distributed import progress as show

        show(futures)
    return client.gather(futures)


def write_jsonl(paths: Paths, out, *, pack=None, partition_size: int = DEFAULT_PARTITION_SIZE,
                explain: bool = False, follow_links: bool = False,
                progress: bool = False) -> WriteSummary:
    """Identifies ``paths`` (as :func:`identify` takes them) and writes the
    folder ``out``: ``part-NNNNN.jsonl``, one per partition, each line what
    ``sorn --json`` prints, plus ``_manifest.json``. Run again after an
    interruption, it writes only the partitions missing (each is written
    whole under a temporary name, then renamed); a folder that holds another
    run's partitions is refused (UsageError)."""
    return _write(paths, out, "jsonl", pack=pack, partition_size=partition_size,
                  explain=explain, follow_links=follow_links, top=1, progress=progress)


def write_csv(paths: Paths, out, *, pack=None, partition_size: int = DEFAULT_PARTITION_SIZE,
              top: int = 1, follow_links: bool = False, progress: bool = False) -> WriteSummary:
    """As :func:`write_jsonl`, with ``part-NNNNN.csv`` files of what
    ``sorn --csv`` prints (each with its header line); ``top`` candidates a
    file (``sorn --csv -n``; 0 for every one)."""
    if top < 0:
        raise UsageError(f"top must be 0 (every candidate) or more, not {top}")
    return _write(paths, out, "csv", pack=pack, partition_size=partition_size,
                  explain=False, follow_links=follow_links, top=top, progress=progress)
