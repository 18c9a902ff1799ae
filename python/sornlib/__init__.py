"""sornlib: tells what type a file is, with the answers of ``sorn``.

A pack of definitions (the default one is built in) is loaded once and
shared; an :class:`Identifier` identifies paths, buffers and streams from any
number of threads at once, without holding the GIL while it reads or scans.

    >>> import sornlib
    >>> sornlib.from_file("report.pdf")
    'Portable Document Format document (PDF, application/pdf)'
    >>> ident = sornlib.Identifier()
    >>> r = ident.identify_path("report.pdf")
    >>> r.best.ext, r.best.mime, round(r.best.share, 1)
    ('PDF', 'application/pdf', 100.0)
    >>> r.to_dict()["status"]     # the record of sorn --json, key for key
    'identified'

Errors: a single call on a path or a stream raises :class:`OSError` (its
subclasses FileNotFoundError, PermissionError, IsADirectoryError... where the
reason has an errno) when the input cannot be read; a batch
(:meth:`Identifier.identify_paths`, :meth:`Identifier.identify_walk`) gives a
result with status "error" instead and goes on. Arguments of the wrong type
raise :class:`TypeError`; bytes that are not a pack and values out of range
raise :class:`UsageError`.
"""

from __future__ import annotations

import os
import stat
import threading
from typing import Iterator, NamedTuple, Optional, Union

from . import _native
from ._native import Candidate, PathResults, Result, UsageError

__version__: str = _native.__version__

__all__ = [
    "Candidate",
    "Format",
    "Identifier",
    "Pack",
    "PathResults",
    "Result",
    "UsageError",
    "__version__",
    "from_buffer",
    "from_file",
]

PathLike = Union[str, bytes, "os.PathLike[str]", "os.PathLike[bytes]"]
BytesLike = Union[bytes, bytearray, memoryview]


class Format(NamedTuple):
    """The descriptive fields of one definition of a pack."""

    definition: int
    """Its index in the pack, from 1."""
    type: str
    """The type name."""
    ext: str
    """The usual extension; several are separated by '/' ("TIF/TIFF")."""
    mime: Optional[str]
    """The MIME type, or None."""
    id: Optional[str]
    """The definition's stable identifier, or None."""


class Pack:
    """A definitions pack: immutable, shared by any number of identifiers.

    ``Pack(source)`` loads a pack file (a path) or a pack's bytes (any
    bytes-like object, copied). :meth:`default` is the pack built into this
    module. Bytes that are not a pack raise :class:`UsageError`; a file that
    cannot be read raises :class:`OSError`. A damaged pack is read as far as
    it goes, as the library reads every pack: it may hold fewer definitions.

    A pack pickles as its bytes (the built-in pack as a reference to the
    built-in pack of the same identity), so it travels to other processes.
    """

    __slots__ = ("_native", "_bytes", "__weakref__")

    _default: Optional["Pack"] = None
    _default_lock = threading.Lock()

    def __init__(self, source: Union[PathLike, BytesLike]) -> None:
        if isinstance(source, (str, os.PathLike)):
            data = _read_pack_file(source)
        elif isinstance(source, (bytes, bytearray, memoryview)):
            data = bytes(source)
        elif source is None:
            raise TypeError("a pack is loaded from a path or bytes, not None")
        else:
            try:
                data = bytes(memoryview(source))
            except TypeError:
                raise TypeError(
                    f"a pack is loaded from a path or bytes, not {type(source).__name__}"
                ) from None
        self._native = _native.NativePack.from_bytes(data)
        self._bytes: Optional[bytes] = data

    @classmethod
    def default(cls) -> "Pack":
        """The pack built into this module (the one ``sorn`` uses by default)."""
        if cls._default is None:
            with cls._default_lock:
                if cls._default is None:
                    pack = cls.__new__(cls)
                    pack._native = _native.NativePack.builtin()
                    pack._bytes = None
                    cls._default = pack
        return cls._default

    @property
    def is_default(self) -> bool:
        """Whether this is the built-in pack."""
        return self._bytes is None

    @property
    def definitions(self) -> int:
        """The number of definitions the pack holds (also ``len(pack)``)."""
        return self._native.size

    @property
    def declared_count(self) -> int:
        """The definition count that the pack's header declares."""
        return self._native.declared_count

    @property
    def byte_size(self) -> int:
        """The pack's length in bytes."""
        return self._native.byte_size

    @property
    def sha256(self) -> str:
        """The SHA-256 of the pack's bytes, 64 lower-case hex digits."""
        return self._native.sha256()

    @property
    def identity(self) -> tuple:
        """``(byte_size, sha256)``: what tells two packs apart."""
        return (self.byte_size, self.sha256)

    def format(self, definition: int) -> Format:
        """The fields of definition 1 to ``len(self)``; IndexError else."""
        if not 1 <= definition <= self._native.size:
            raise IndexError(f"definition {definition} is not in 1..{self._native.size}")
        return Format(*self._native.format(definition))

    def __len__(self) -> int:
        return self._native.size

    def __iter__(self) -> Iterator[Format]:
        """Every definition's fields, in pack order."""
        for d in range(1, self._native.size + 1):
            yield Format(*self._native.format(d))

    def to_bytes(self) -> bytes:
        """The pack's bytes. The built-in pack has none here: UsageError."""
        if self._bytes is None:
            raise UsageError("the built-in pack's bytes are not kept; it pickles by identity")
        return self._bytes

    def __eq__(self, other: object) -> bool:
        if not isinstance(other, Pack):
            return NotImplemented
        return self._native.same(other._native) or self.identity == other.identity

    def __hash__(self) -> int:
        return hash(self.identity)

    def __reduce__(self):
        if self._bytes is None:
            return (_default_pack_of_identity, (self.identity,))
        return (Pack, (self._bytes,))

    def __repr__(self) -> str:
        which = "built-in" if self._bytes is None else "loaded"
        return f"<sornlib.Pack {which}, {len(self)} definitions, sha256 {self.sha256[:12]}...>"


def _read_pack_file(path: PathLike) -> bytes:
    # Looked at first, so that a pipe or a device is never waited on.
    st = os.stat(path)
    if stat.S_ISDIR(st.st_mode):
        raise IsADirectoryError(21, os.strerror(21), os.fsdecode(path))
    if not stat.S_ISREG(st.st_mode):
        raise UsageError(f"{os.fsdecode(path)}: not a regular file, so not a pack")
    with open(path, "rb") as f:
        return f.read()


def _default_pack_of_identity(identity: tuple) -> Pack:
    pack = Pack.default()
    if tuple(identity) != pack.identity:
        raise UsageError(
            "the built-in pack here differs from the one pickled "
            f"(sha256 {pack.sha256[:12]}... here, {identity[1][:12]}... there): "
            "use the same sornlib, or pass the pack as bytes"
        )
    return pack


def _as_pack(pack: Union[None, Pack, PathLike, BytesLike]) -> Pack:
    if pack is None:
        return Pack.default()
    if isinstance(pack, Pack):
        return pack
    return Pack(pack)


class Identifier(_native.NativeIdentifier):
    """Identifies paths, buffers and streams with one pack.

    ``Identifier(pack=None)``: the built-in pack, a :class:`Pack`, a pack
    file's path or a pack's bytes. One identifier is safe to use from any
    number of threads at once: each call takes an engine of its own from a
    pool over the shared pack, and runs without the GIL while it reads and
    scans.

    Methods (``explain=True`` gives each candidate its explanation):

    - ``identify_path(path)``: a file; OSError when it cannot be read. With
      ``inside=True``, as ``identify_members(path)``.
    - ``identify_members(path, depth=3, members=10000, bytes=1 << 30)``: the
      members of an archive as ``sorn -Z`` gives them, a list of results (an
      archive's after its members', the file's own last); the caps are
      sorn's ``--inside-depth``, ``--inside-members`` and ``--inside-bytes``.
    - ``identify_bytes(data, name=None)``: any buffer, not copied.
    - ``identify_stream(file, name=None)``: a binary file object read to its
      end in bounded memory (the first and last 5 MiB are kept).

    ``name`` is the result's path and the record's "file" ("-" without one,
    as sorn writes for standard input).
    - ``identify_ranged(size, read, name=None)``: an object read by ranges.
    - ``identify_paths(paths, jobs=None)``: an iterator of results in input
      order; names are pulled as the work goes.
    - ``identify_walk(roots, follow_links=False, jobs=None)``: every file
      under folders, as ``sorn -r``.
    """

    def __init__(self, pack: Union[None, Pack, PathLike, BytesLike] = None) -> None:
        self.pack: Pack = _as_pack(pack)
        super().__init__(self.pack._native)

    def identify_path(self, path, *, explain: bool = False, inside: bool = False):
        if inside:
            return self.identify_members(path, explain=explain)
        return super().identify_path(path, explain=explain)

    def __reduce__(self):
        return (Identifier, (self.pack,))

    def __repr__(self) -> str:
        return f"<sornlib.Identifier over {self.pack!r}>"


_default_identifier: Optional[Identifier] = None
_default_identifier_lock = threading.Lock()


def _default() -> Identifier:
    global _default_identifier
    if _default_identifier is None:
        with _default_identifier_lock:
            if _default_identifier is None:
                _default_identifier = Identifier()
    return _default_identifier


def from_file(path: PathLike, mime: bool = False) -> str:
    """What ``sorn --brief`` says of the file at ``path``, without the share:
    the best candidate described as "TYPE (EXT, MIME)", or "unknown"; with
    ``mime=True`` what ``sorn --mime --brief`` says: the best candidate's
    MIME type, "application/octet-stream" for bytes of no known type (or a
    candidate without one), "inode/x-empty" for an empty file. OSError when
    the file cannot be read."""
    return _native.brief_text(_default().identify_path(path), mime)


def from_buffer(data: BytesLike, mime: bool = False) -> str:
    """As :func:`from_file`, for bytes in memory (any buffer, not copied)."""
    return _native.brief_text(_default().identify_bytes(data), mime)
