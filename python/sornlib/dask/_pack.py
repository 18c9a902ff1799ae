"""The pack on the workers: found or loaded once per process."""

from __future__ import annotations

import threading
from typing import Dict, Optional, Tuple

import dask
from dask.base import tokenize

import sornlib
from sornlib import Identifier, Pack, UsageError


class _PackRef:
    """What tasks need to find or load a pack: its identity, and its bytes
    unless it is the built-in pack."""

    __slots__ = ("identity", "data")

    def __init__(self, identity: Tuple[int, str], data: Optional[bytes]):
        self.identity = tuple(identity)
        self.data = data

    def __reduce__(self):
        return (_PackRef, (self.identity, self.data))


def _ref_of(pack) -> _PackRef:
    p = sornlib._as_pack(pack)
    return _PackRef(p.identity, None if p.is_default else p.to_bytes())


def _ref_task(ref: _PackRef, again: int = 0):
    """What the tasks of a run are handed to find their pack. The built-in
    pack's reference is its identity, small enough to go inside every task: no
    task then depends on data that a lost worker held (when every worker
    dies at once, distributed may fail such tasks with a KeyError of the
    lost key, or leave them waiting). A custom pack's reference holds its bytes:
    one task that every task depends on (one transfer per worker), with
    ``again`` giving it a key of its own for a run tried again after its
    workers were lost."""
    if ref.data is None:
        return ref
    key = f"_PackRef-{tokenize(ref.identity, ref.data, again)}"
    return dask.delayed(_PackRef, pure=True)(ref.identity, ref.data, dask_key_name=key)


_identifiers: Dict[Tuple[int, str], Identifier] = {}
_identifiers_lock = threading.Lock()
_loads = 0


def _identifier(ref: _PackRef) -> Identifier:
    """This process's identifier for the pack: made at its first task."""
    global _loads
    ident = _identifiers.get(ref.identity)
    if ident is not None:
        return ident
    with _identifiers_lock:
        ident = _identifiers.get(ref.identity)
        if ident is None:
            if ref.data is None:
                pack = sornlib._default_pack_of_identity(ref.identity)
            else:
                pack = Pack(ref.data)
                if pack.identity != ref.identity:
                    raise UsageError("the pack's bytes do not match its identity")
            ident = Identifier(pack)
            _identifiers[ref.identity] = ident
            _loads += 1
    return ident


def pack_loads() -> int:
    """Packs this process has loaded for tasks: one per pack, whatever the
    number of tasks (``client.run(sornlib.dask.pack_loads)`` asks each
    worker)."""
    return _loads
