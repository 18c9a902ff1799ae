"""Planning: what each partition (each task) holds."""

from __future__ import annotations

import glob as _glob
import os
import re
import stat
from typing import Any, List, Optional, Sequence, Union

import dask.bag as db

from sornlib import UsageError

from ._read import _is_url

DEFAULT_PARTITION_SIZE = 1000
"""Names in one partition (one task) when a list, glob or folder is split."""

_GLOB = re.compile(r"[*?\[]")

Paths = Union[str, os.PathLike, Sequence[Any], db.Bag]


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


class _Opaque:
    """A partition's names, handed to a task as they are: Dask does not walk
    through them looking for its own objects (which costs, per name)."""

    __slots__ = ("value",)

    def __init__(self, value):
        self.value = value

    def __reduce__(self):
        return (_Opaque, (self.value,))
