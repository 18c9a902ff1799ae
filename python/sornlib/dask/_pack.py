"""The pack on the workers: found or loaded once per process."""

from __future__ import annotations

import threading
from typing import Dict, Optional, Tuple

import dask
from dask.base import tokenize

import sornlib
from sornlib import Identifier, Pack, UsageError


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
    """What the tasks of a run are handed to find their pack. The built-in
    pack's spec is its identity, small enough to go inside every task: no
    task then depends on data that a lost worker held (when every worker
    dies at once, distributed may fail such tasks with a KeyError of the
    lost key, or leave them waiting). A custom pack's spec holds its bytes:
    one task that every task depends on (one transfer per worker), with
    ``again`` giving it a key of its own for a run tried again after its
    workers were lost."""
    if spec.data is None:
        return spec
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
