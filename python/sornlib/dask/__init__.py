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
    "WorkersLost",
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
# What a walk says of a folder met again inside itself, as sorn -r says it.
_WALKED_AGAIN = "folder already walked, not walked again"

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


def _spec_task(spec: _PackSpec, again: int = 0):
    """The spec as one task that every task of a run depends on (one
    transfer of a custom pack per worker). ``again`` gives it a key of its
    own for a run tried again after its workers were lost."""
    key = f"_PackSpec-{tokenize(spec.identity, spec.data, again)}"
    return dask.delayed(_PackSpec, pure=True)(spec.identity, spec.data, dask_key_name=key)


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
#   ("again", folder, False)           a folder a walk met again inside itself
#   ("list", path, start, end, sep)    the names of a name list in a byte range
def _part_results(parts: Sequence[tuple], spec: _PackSpec, explain: bool) -> Iterator[Result]:
    ident = _identifier(spec)
    for part in parts:
        if part[0] == "tree":
            yield from ident.identify_walk(part[1], follow_links=part[2], jobs=1,
                                           explain=explain)
        elif part[0] == "again":
            yield _native.unread_result(part[1], "skipped", _WALKED_AGAIN)
        elif part[0] == "list":
            yield from _results(ident, _listed(*part[1:]), True, explain)
        else:
            yield from _results(ident, part[1], part[2], explain)


def _records_of_parts(parts, spec, explain) -> List[dict]:
    return [r.to_dict() for r in _part_results(parts, spec, explain)]


def _records_of_names(names, spec, explain) -> List[dict]:
    return [r.to_dict() for r in _results(_identifier(spec), names, True, explain)]


# --- planning: what each partition holds -------------------------------------


def _join(folder: str, name: str) -> str:
    return folder + name if folder.endswith("/") else folder + "/" + name


def _listing(folder: str) -> Optional[list]:
    """The entries of a folder in byte order of their names, or None when
    it cannot be listed."""
    try:
        with os.scandir(os.fsencode(folder)) as it:
            return sorted(it, key=lambda e: e.name)
    except OSError:
        return None


def _walk_units(root: str) -> List[tuple]:
    """Every entry of a walk of ``root`` in the order of sorn -r (depth
    first, the entries of each folder in byte order of their names; links
    are entries, not followed): ("entry", path), ("tree", folder) for a
    folder that cannot be listed here (a task's walk reports why), or
    ("again", folder) for a folder met again inside itself (a mount)."""
    listed = _listing(root)
    try:
        st = os.stat(root)
    except OSError:
        listed = None
    if listed is None:
        return [("tree", root)]
    units: List[tuple] = []
    ancestors = [(st.st_dev, st.st_ino)]
    stack = [(root, iter(listed))]
    while stack:
        folder, entries = stack[-1]
        entry = next(entries, None)
        if entry is None:
            stack.pop()
            ancestors.pop()
            continue
        path = _join(folder, os.fsdecode(entry.name))
        try:
            st = entry.stat(follow_symlinks=False)
        except OSError:
            units.append(("entry", path))  # the task reports why
            continue
        if not stat.S_ISDIR(st.st_mode):
            units.append(("entry", path))
            continue
        if (st.st_dev, st.st_ino) in ancestors:
            units.append(("again", path))
            continue
        listed = _listing(path)
        if listed is None:
            units.append(("tree", path))
            continue
        ancestors.append((st.st_dev, st.st_ino))
        stack.append((path, iter(listed)))
    return units


def _walk_plan(root: str, partition_size: int, follow_links: bool) -> List[List[tuple]]:
    """A folder as partitions of ``partition_size`` entries each, in walk
    order. The client lists the folder (names only: no file is opened), so
    that however the files lie, no partition holds more. Following links,
    a folder met twice is walked once (as sorn -r -L): only one walker can
    know, so the folder is walked by one task."""
    if follow_links:
        return [[("tree", root, True)]]
    units = _walk_units(root)
    partitions: List[List[tuple]] = []
    for i in range(0, len(units), partition_size):
        parts: List[tuple] = []
        for kind, path in units[i:i + partition_size]:
            if kind != "entry":
                parts.append((kind, path, False))
            elif parts and parts[-1][0] == "names":
                parts[-1][1].append(path)
            else:
                parts.append(("names", [path], False))
        partitions.append(parts)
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
             explain: bool = False, follow_links: bool = False) -> db.Bag:
    """A bag of records, one per file, each the dict that ``sorn --json``
    prints for it (``explain`` adds each candidate's "explain", as
    ``--explain``).

    ``paths``: a list (or any iterable) of paths and URLs, a bag of them, a
    :class:`NameList` (a file of names, read by the tasks), a folder (walked
    as ``sorn -r``, links reported unless ``follow_links``), a glob pattern,
    or an fsspec URL (of an object, a folder or a glob).
    ``pack``: the built-in pack (None), a :class:`sornlib.Pack`, a pack
    file's path or a pack's bytes. A file that cannot be read gives a record
    with status "error"; it never fails the task.
    """
    spec = _spec_task(_spec_of(pack))
    kind, plan = _plan(paths, partition_size, follow_links)
    if kind == "bag":
        return plan.map_partitions(_records_of_names, spec, explain)
    if not plan:
        return db.from_sequence([], npartitions=1)
    parts = db.from_sequence([_Opaque(p) for p in plan], partition_size=1)
    return parts.map_partitions(_records_of_opaque_parts, spec, explain)


def _records_of_opaque_parts(partitions, spec, explain) -> List[dict]:
    out: List[dict] = []
    for parts in partitions:
        out.extend(_records_of_parts(parts.value, spec, explain))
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
    spec = _spec_task(spec_value)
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
    _remove_stale_temporaries(folder)

    names = [str(folder / _part_name(i, fmt)) for i in range(n)]
    done = [i for i in range(n) if os.path.exists(names[i])]
    writer = _write_names if kind == "bag" else _write_parts
    counts: Counter = Counter()
    for attempt in range(_ATTEMPTS):
        todo = [i for i in range(n) if not os.path.exists(names[i])]
        if attempt > 0:
            # Every worker that held the spec is gone: a spec of a new key,
            # made again by whichever workers the cluster brings.
            spec = _spec_task(spec_value, again=attempt)
        tasks = [dask.delayed(writer, pure=False)(
            inputs[i] if kind == "bag" else _Opaque(inputs[i]), spec, explain, fmt, top, names[i])
            for i in todo]
        try:
            for c in _compute(tasks, progress):
                counts.update(c)
            break
        except Exception as e:  # noqa: BLE001 (only the loss of workers is tried again)
            if not _workers_lost(e):
                raise
            left = sum(1 for p in names if not os.path.exists(p))
            if attempt + 1 == _ATTEMPTS or not _workers_back():
                raise WorkersLost(
                    f"{folder}: the cluster lost its workers; {n - left} of {n} partitions "
                    "are written: run the same write again to resume") from e
    written = sorted(set(range(n)) - set(done))
    for i in range(n):
        if i not in todo:
            counts.update(_counts_written(names[i]))
    return WriteSummary(str(folder), n, written, done, counts)


# A run tries this many times in all when every worker is lost under it.
_ATTEMPTS = 3
# How long a run waits for the cluster to bring workers back.
_WORKERS_BACK_SECONDS = 120


class WorkersLost(RuntimeError):
    """Every worker was lost under a write, and none came back (or they
    were lost again and again): the partitions written stay, and the same
    write run again writes the rest."""


def _workers_lost(e: BaseException) -> bool:
    """Whether a run failed because the workers that held what its tasks
    need were lost (distributed raises the lost key as a KeyError, or
    KilledWorker), not because of the run itself."""
    if isinstance(e, _Stalled):
        return True
    if isinstance(e, KeyError) and e.args and str(e.args[0]).startswith("_PackSpec-"):
        return True
    try:
        from distributed.scheduler import KilledWorker
    except ImportError:  # pragma: no cover
        return False
    return isinstance(e, KilledWorker)


def _workers_back() -> bool:
    try:
        from distributed import default_client

        client = default_client()
        client.wait_for_workers(1, timeout=_WORKERS_BACK_SECONDS)
        return True
    except (ImportError, ValueError):
        return False
    except (TimeoutError, OSError):
        return False


# The temporaries _write_atomically leaves when it is stopped: of the
# partitions, of their summaries and of the manifest.
_TEMPORARY = re.compile(r"^\.(\.?part-\d+\.(jsonl|csv)(\.summary\.json)?|_manifest\.json)"
                        r"\.[0-9a-f]{32}\.tmp$")


def _remove_stale_temporaries(folder: Path) -> None:
    for stale in folder.glob(".*.tmp"):
        if _TEMPORARY.match(stale.name):
            stale.unlink(missing_ok=True)  # left by a task stopped while writing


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
    try:
        if progress:
            from distributed import progress as show

            show(futures)
        return _gather(client, futures)
    except BaseException:
        client.cancel(futures)  # none goes on writing behind a failed run
        raise


# A run in which no task ends for this long while the cluster's workers
# have all changed is taken as lost with them (distributed can leave the
# tasks of dead workers waiting for ever).
_STALL_SECONDS = 15


class _Stalled(Exception):
    pass


def _gather(client, futures: list) -> list:
    from distributed import wait

    def workers() -> set:
        return set(client.scheduler_info().get("workers", {}))

    pending = set(futures)
    seen = workers()
    while pending:
        try:
            done, pending = wait(list(pending), timeout=_STALL_SECONDS,
                                 return_when="FIRST_COMPLETED")
        except TimeoutError:
            now = workers()
            if now and not now & seen:
                raise _Stalled() from None
            seen |= now
            continue
        for f in done:
            if f.status == "error":
                f.result()  # raises the task's exception
        seen = workers()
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
