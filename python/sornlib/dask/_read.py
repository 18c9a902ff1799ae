"""Reading names into results on a worker: paths, URLs by ranges, name
lists by byte ranges, walks."""

from __future__ import annotations

import errno
import os
import re
from typing import Any, Iterable, Iterator, List, Sequence

from sornlib import Identifier, Result, _native

from ._pack import _PackRef, _identifier

_URL = re.compile(r"^[A-Za-z][A-Za-z0-9+.\-]*://")

# What a walk says of a folder met again inside itself, as sorn -r says it.
_WALKED_AGAIN = "folder already walked, not walked again"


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
def _part_results(parts: Sequence[tuple], ref: _PackRef, explain: bool) -> Iterator[Result]:
    ident = _identifier(ref)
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


def _records(results: Iterable[Result], ref: _PackRef, explain: bool,
             inside: bool) -> List[dict]:
    """The results' records; with ``inside``, a local file that was read is
    given as ``sorn -Z`` gives it: its members' records, then its own."""
    out: List[dict] = []
    for r in results:
        record = r.to_dict()
        if inside and record["status"] in ("identified", "unknown") and not _is_url(r.path):
            out.extend(m.to_dict() for m in _identifier(ref).identify_members(
                r.path, explain=explain))
        else:
            out.append(record)
    return out


def _records_of_parts(parts, ref, explain, inside=False) -> List[dict]:
    return _records(_part_results(parts, ref, explain), ref, explain, inside)


def _records_of_names(names, ref, explain, inside=False) -> List[dict]:
    return _records(_results(_identifier(ref), names, True, explain), ref, explain, inside)
