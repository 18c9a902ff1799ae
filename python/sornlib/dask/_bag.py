"""Bags of records and their data frames."""

from __future__ import annotations

from typing import List

import dask.bag as db

from ._pack import _ref_of, _ref_task
from ._plan import DEFAULT_PARTITION_SIZE, Paths, _Opaque, _plan
from ._read import _records_of_names, _records_of_parts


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
    ref = _ref_task(_ref_of(pack))
    kind, plan = _plan(paths, partition_size, follow_links)
    if kind == "bag":
        return plan.map_partitions(_records_of_names, ref, explain, inside)
    if not plan:
        return db.from_sequence([], npartitions=1)
    parts = db.from_sequence([_Opaque(p) for p in plan], partition_size=1)
    return parts.map_partitions(_records_of_opaque_parts, ref, explain, inside)


def _records_of_opaque_parts(partitions, ref, explain, inside=False) -> List[dict]:
    out: List[dict] = []
    for parts in partitions:
        out.extend(_records_of_parts(parts.value, ref, explain, inside))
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
