"""Writing, partition by partition, resumable."""

from __future__ import annotations

import json
import os
import re
import uuid
from collections import Counter
from pathlib import Path
from typing import Iterable, List, NamedTuple

import dask
from dask.base import tokenize

from sornlib import Result, UsageError, _native

from ._pack import _identifier, _ref_of, _ref_task
from ._plan import DEFAULT_PARTITION_SIZE, Paths, _Opaque, _plan
from ._read import _part_results, _results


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
        counts[_native.summary_key(r)] += 1
        if fmt == "jsonl":
            lines.append(r.to_json() + "\n")
        else:
            kept.append(r)
    text = "".join(lines) if fmt == "jsonl" else _native.csv_text(kept, top)
    # The counts first: a partition that is there has its counts beside it.
    _write_atomically(_summary_name(path), json.dumps(counts) + "\n")
    _write_atomically(path, text)
    return counts


def _write_parts(parts: _Opaque, ref, explain, fmt, top, path) -> Counter:
    return _write_results(_part_results(parts.value, ref, explain), path, fmt, top)


def _write_names(names, ref, explain, fmt, top, path) -> Counter:
    return _write_results(_results(_identifier(ref), names, True, explain), path, fmt, top)


def _counts_written(path: str) -> Counter:
    try:
        return Counter(json.loads(Path(_summary_name(path)).read_text()))
    except (OSError, ValueError):
        return Counter()


def _write(paths: Paths, out, fmt: str, *, pack, partition_size, explain, follow_links,
           top, progress) -> WriteSummary:
    folder = Path(out)
    pack_ref = _ref_of(pack)
    ref = _ref_task(pack_ref)
    kind, plan = _plan(paths, partition_size, follow_links)
    if kind == "bag":
        inputs = plan.to_delayed()
        fingerprint = tokenize(plan.name, pack_ref.identity, explain, fmt, top)
    else:
        inputs = plan
        fingerprint = tokenize(plan, pack_ref.identity, explain, fmt, top)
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
            # Every worker that held the ref is gone: a ref of a new key,
            # made again by whichever workers the cluster brings.
            ref = _ref_task(pack_ref, again=attempt)
        tasks = [dask.delayed(writer, pure=False)(
            inputs[i] if kind == "bag" else _Opaque(inputs[i]), ref, explain, fmt, top, names[i])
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
    if isinstance(e, KeyError) and e.args and str(e.args[0]).startswith("_PackRef-"):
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


# A run in which no task ends for this long while no worker is running any
# of its tasks is taken as lost with its workers (distributed can leave the
# tasks that needed a dead worker's data waiting for ever).
_STALL_SECONDS = 15


class _Stalled(Exception):
    pass


def _gather(client, futures: list) -> list:
    from distributed import wait

    pending = list(futures)
    while pending:
        try:
            _, not_done = wait(pending, timeout=_STALL_SECONDS, return_when="FIRST_COMPLETED")
        except TimeoutError:
            if not any(client.processing().values()):
                raise _Stalled() from None
            continue
        for f in pending:
            if f.status == "error":
                f.result()  # raises the task's exception
        pending = list(not_done)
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
