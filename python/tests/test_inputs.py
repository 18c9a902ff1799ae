"""What sornlib accepts and what it refuses: buffers, streams, ranged reads,
contents past the 10 MiB limit, and bad input of every kind (each a clear
Python error, or an error result in a batch, never a crash or a hang)."""

from __future__ import annotations

import array
import io
import json
import mmap
import os
import pickle
import signal
import subprocess
import sys
import tempfile
from contextlib import contextmanager
from pathlib import Path

import pytest

from conftest import other_user

import sornlib

from conftest import sorn_records

LIMIT = 10485760  # the ScanText takes whole files up to this size
SLICE = LIMIT // 2


@contextmanager
def no_hang(seconds: int = 20):
    """Turns a call that would wait forever into a failure."""

    def expired(*_):
        raise TimeoutError("the call did not return")

    old = signal.signal(signal.SIGALRM, expired)
    signal.alarm(seconds)
    try:
        yield
    finally:
        signal.alarm(0)
        signal.signal(signal.SIGALRM, old)


def test_every_buffer_kind_reads_as_its_bytes(ident, samples):
    path = next(p for p in samples if p.endswith(".pdf"))
    data = Path(path).read_bytes()
    expected = ident.identify_bytes(data).to_dict()
    with open(path, "rb") as f, mmap.mmap(f.fileno(), 0, access=mmap.ACCESS_READ) as m:
        kinds = [bytearray(data), memoryview(data), array.array("B", data), m,
                 memoryview(b"junk" + data)[4:]]
        for buffer in kinds:
            assert ident.identify_bytes(buffer).to_dict() == expected, type(buffer)


# A file past the limit, ALPHA at its head and "tailmark" where asked: found
# in its last 5 MiB, not found in the middle that identification never reads.
def _large(tmp_path: Path, mark_in_tail: bool = True) -> Path:
    path = tmp_path / f"large-{mark_in_tail}.bin"
    size = LIMIT + 4096
    mark_at = size - 9 if mark_in_tail else SLICE + 100
    with open(path, "wb") as f:
        f.write(b"ALPHA")
        f.write(b"x" * (mark_at - 5))
        f.write(b"tailmark")
        f.write(b"y" * (size - mark_at - 8))
    assert path.stat().st_size == size
    return path


class Trickle(io.RawIOBase):
    """A raw stream that gives at most `step` bytes a read."""

    def __init__(self, data: bytes, step: int):
        self._f = io.BytesIO(data)
        self._step = step

    def readable(self):
        return True

    def readinto(self, b):
        chunk = self._f.read(min(len(b), self._step))
        b[: len(chunk)] = chunk
        return len(chunk)


class ReadOnly:
    """A stream that has read() only."""

    def __init__(self, data: bytes):
        self._f = io.BytesIO(data)

    def read(self, n=-1):
        return self._f.read(n)


@pytest.mark.parametrize("mark_in_tail, types", [
    (True, ["Test alpha with a tail mark", "Test alpha"]),
    (False, ["Test alpha"]),
])
def test_stream_past_the_limit_equals_the_file(tiny_pack, tiny_pack_path, sorn_bin, tmp_path,
                                               mark_in_tail, types):
    tiny = sornlib.Identifier(tiny_pack)
    path = _large(tmp_path, mark_in_tail)
    expected = sorn_records(sorn_bin, "--pack", str(tiny_pack_path), str(path))[0]
    assert [c["type"] for c in expected["candidates"]] == types
    data = path.read_bytes()
    for stream in [open(path, "rb"), io.BytesIO(data), Trickle(data, 4093), ReadOnly(data)]:
        assert tiny.identify_stream(stream, name=str(path)).to_dict() == expected
    assert tiny.identify_path(path).to_dict() == expected
    with open(path, "rb") as f:
        ranged = tiny.identify_ranged(len(data), lambda at, n: os.pread(f.fileno(), n, at),
                                      name=str(path))
    assert ranged.to_dict() == expected


def test_ranged_reads_take_the_head_then_at_most_two_ranges(ident, tmp_path):
    path = _large(tmp_path)
    data = path.read_bytes()
    for contents in (data, data[:3000], data[:100]):
        reads = []

        def read(at, n, contents=contents):
            reads.append((at, n))
            return contents[at:at + n]

        got = ident.identify_ranged(len(contents), read)
        assert got.to_dict() == ident.identify_bytes(contents).to_dict()
        assert len(reads) <= 3
        assert sum(n for _, n in reads) <= 2048 + min(len(contents), LIMIT)
        assert all(at + n <= len(contents) for at, n in reads)


def test_a_failing_stream_raises_its_own_error(ident):
    class Failing(io.RawIOBase):
        def readable(self):
            return True

        def readinto(self, b):
            raise ConnectionResetError("the peer went away")

    with pytest.raises(ConnectionResetError, match="peer went away"):
        ident.identify_stream(Failing())

    def bad_read(at, n):
        raise TimeoutError("slow store")

    with pytest.raises(TimeoutError, match="slow store"):
        ident.identify_ranged(10, bad_read)


def test_a_stream_that_keeps_its_buffer_reaches_only_that_buffer(ident, samples):
    # readinto() keeps a view of every buffer it is given and writes through
    # them all once the call is over: only Python-owned memory may be there.
    data = Path(next(p for p in samples if p.endswith(".pdf"))).read_bytes() * 64

    class Keeper(Trickle):
        kept = []

        def readinto(self, b):
            self.kept.append(memoryview(b))
            return super().readinto(b)

    stream = Keeper(data, 1 << 20)
    expected = ident.identify_bytes(data).to_dict()
    assert ident.identify_stream(stream).to_dict() == expected
    assert len(stream.kept) > 2
    bystanders = [bytearray(len(v)) for v in stream.kept for _ in range(8)]
    for view in stream.kept:
        view[:] = b"\xa5" * len(view)
        assert bytes(view) == b"\xa5" * len(view)
    assert all(not any(b) for b in bystanders)


@pytest.mark.parametrize("stream, error", [
    (type("Over", (), {"read": lambda self, n: b"x" * (n + 1)})(), "more than the"),
    (type("Counts", (), {"readinto": lambda self, b: len(b) + 1})(), "out of range"),
    (type("Shrinks", (), {"readinto": lambda self, b: (b.obj.clear(), 10)[1]})(),
     "cannot be re-sized"),  # the view given locks its buffer
])
def test_a_stream_that_gives_more_than_asked_is_an_error(ident, stream, error):
    with pytest.raises((ValueError, BufferError), match=error):
        ident.identify_stream(stream)
    with pytest.raises(ValueError, match="more than the"):
        ident.identify_ranged(100, lambda at, n: b"y" * (n + 1))


class RaisingPath:
    def __fspath__(self):
        raise RuntimeError("no name today")


@pytest.mark.parametrize("bad, shown, error", [
    ("a\0b", "a\0b", None),  # None: the record sorn -f gives for the name
    (b"a\0b", "a\0b", None),
    (5, "5", "int"),
    (float("nan"), "nan", "float"),
    (None, "None", "None"),
    ("lone\ud800", "lone\\ud800", "surrogate"),
    (RaisingPath(), None, "no name today"),
])
def test_a_bad_name_is_an_error_result_of_its_own(ident, samples, sorn_bin, tmp_path, bad,
                                                   shown, error):
    good = sorted(samples)[:2]
    with no_hang():
        got = list(ident.identify_paths([good[0], bad, good[1]], jobs=2))
    assert [r.path for r in got[::2]] == good
    assert [r.status for r in got] == ["identified", "error", "identified"]
    if error is None:
        listing = tmp_path / "names"
        listing.write_bytes(os.fsencode(bad) + b"\n")
        assert [got[1].to_dict()] == sorn_records(sorn_bin, "-f", str(listing))
    else:
        assert error in got[1].error and got[1].to_dict()["status"] == "error"
    if shown is not None:
        assert got[1].path == shown


def test_an_interrupt_from_a_name_still_ends_the_batch(ident, samples):
    class Interrupting:
        def __fspath__(self):
            raise KeyboardInterrupt

    results = ident.identify_paths([samples[0], Interrupting(), samples[1]])
    assert next(results).path == samples[0]
    with pytest.raises(KeyboardInterrupt):
        next(results)


def test_results_and_candidates_pickle(ident, tiny_pack, samples, tmp_path):
    tiny = sornlib.Identifier(tiny_pack)
    (tmp_path / "alpha").write_bytes(b"ALPHA TAILMARK")
    results = [
        ident.identify_path(samples[0], explain=True),
        ident.identify_path(samples[0]),
        ident.identify_bytes(b'{"a": [1, 2]}\n', name="x.json", explain=True),  # text layer
        ident.identify_bytes(b"import os\n\ndef main():\n    print(os.getcwd())\n", explain=True),
        ident.identify_bytes(b"\x00\x01\x02"),  # unknown
        tiny.identify_path(tmp_path / "alpha", explain=True),
        *ident.identify_paths([tmp_path / "missing", tmp_path, 5]),
        sornlib._native.unread_result("name", "special", "fifo (named pipe)"),
    ]
    for r in results:
        again = pickle.loads(pickle.dumps(r))
        assert type(again) is type(r)
        assert again.to_dict() == r.to_dict() and again.to_json() == r.to_json(), r
        assert repr(again) == repr(r)
        for name in ("path", "status", "error", "detail", "size", "total_points", "explained"):
            assert getattr(again, name) == getattr(r, name), name
        assert [repr(c) for c in again.candidates] == [repr(c) for c in r.candidates]
        for c in r.candidates:
            c2 = pickle.loads(pickle.dumps(c))
            assert (c2.rank, c2.type, c2.ext, c2.mime, c2.id, c2.basis, c2.points, c2.share,
                    c2.explain) == (c.rank, c.type, c.ext, c.mime, c.id, c.basis, c.points,
                                    c.share, c.explain)
        pickle.loads(pickle.dumps(again))  # a rebuilt result pickles again
    with pytest.raises(ValueError, match="not the state"):
        Result = type(results[0])
        Result.__setstate__(Result.__new__(Result), (99,))


@pytest.mark.parametrize("call, error", [
    (lambda i: i.identify_path(None), TypeError),
    (lambda i: i.identify_path(3), TypeError),
    (lambda i: i.identify_path("a\0b"), ValueError),
    (lambda i: i.identify_bytes("text"), TypeError),
    (lambda i: i.identify_bytes(None), TypeError),
    (lambda i: i.identify_bytes(memoryview(b"abcdef")[::2]), TypeError),  # not contiguous
    (lambda i: i.identify_bytes(b"x", name=5), TypeError),
    (lambda i: i.identify_stream(None), TypeError),
    (lambda i: i.identify_stream(io.StringIO("text")), TypeError),
    (lambda i: i.identify_ranged(10, "not callable"), TypeError),
    (lambda i: i.identify_ranged(10, lambda at, n: "text"), TypeError),
    (lambda i: i.identify_ranged(-1, lambda at, n: b""), TypeError),
    (lambda i: i.identify_paths("one/path"), TypeError),
    (lambda i: i.identify_paths(None), TypeError),
    (lambda i: i.identify_paths([], jobs=0), sornlib.UsageError),
    (lambda i: i.identify_paths([], jobs=5000), sornlib.UsageError),
    (lambda i: i.identify_paths([], jobs="2"), TypeError),
    (lambda i: sornlib.Identifier(3), TypeError),
    (lambda i: sornlib.Pack(None), TypeError),
])
def test_wrong_arguments_are_python_errors(ident, call, error):
    with pytest.raises(error):
        call(ident)


def test_paths_that_cannot_be_read(ident, tmp_path):
    fifo = tmp_path / "fifo"
    os.mkfifo(fifo)
    (tmp_path / "folder").mkdir()
    cases = [
        (tmp_path / "missing", FileNotFoundError, "error"),
        (tmp_path / "folder", IsADirectoryError, "folder"),
        (fifo, OSError, "special"),  # never opened: nothing waits for a writer
    ]
    with no_hang():
        for path, error, status in cases:
            with pytest.raises(error) as raised:
                ident.identify_path(path)
            assert raised.value.filename == str(path)
            with pytest.raises(error):
                ident.identify_path(os.fsencode(path))
            [batch] = list(ident.identify_paths([path]))
            assert (batch.status, batch.path) == (status, str(path))
        fifo_result = next(iter(ident.identify_paths([fifo])))
        assert fifo_result.detail == "fifo (named pipe)"


def test_an_unreadable_file():
    # In a folder anyone may enter, so that only the file's own mode keeps
    # it from being read; run as another user when this one (root) may read
    # anything.
    folder = Path(tempfile.mkdtemp(prefix="sornlib-locked-"))
    try:
        folder.chmod(0o755)
        path = folder / "locked.pdf"
        path.write_bytes(b"%PDF-1.4")
        path.chmod(0)
        code = (
            "import sornlib, sys\n"
            "i = sornlib.Identifier()\n"
            "try:\n"
            "    i.identify_path(sys.argv[1])\n"
            "except PermissionError as e:\n"
            "    assert e.filename == sys.argv[1]\n"
            "else:\n"
            "    raise SystemExit('read')\n"
            "[r] = list(i.identify_paths([sys.argv[1]]))\n"
            "assert (r.status, r.error) == ('error', 'Permission denied'), r\n"
            "import os\n"
            "os.stat(sys.argv[1])  # the file is seen: its open is what fails\n"
        )
        user = other_user()
        done = subprocess.run([sys.executable, "-c", code, str(path)], capture_output=True,
                              timeout=60, **user)
        assert done.returncode == 0, done.stderr.decode()
    finally:
        subprocess.run(["rm", "-rf", str(folder)], check=True)


def test_packs_that_are_not_packs(tmp_path, samples):
    png = next(p for p in samples if p.endswith(".png"))
    for data in (b"", b"RIFF", b"not a pack at all", Path(png).read_bytes()):
        with pytest.raises(sornlib.UsageError, match="not a definitions pack"):
            sornlib.Pack(data)
        with pytest.raises(sornlib.UsageError):
            sornlib.Identifier(data)
    with pytest.raises(FileNotFoundError):
        sornlib.Pack(tmp_path / "missing.SRN")
    with pytest.raises(IsADirectoryError):
        sornlib.Pack(tmp_path)
    fifo = tmp_path / "fifo"
    os.mkfifo(fifo)
    with no_hang(), pytest.raises(sornlib.UsageError, match="not a regular file"):
        sornlib.Pack(fifo)


def test_truncated_packs_read_as_far_as_they_go(tiny_pack_path, sorn_bin, tmp_path):
    data = tiny_pack_path.read_bytes()
    sample = tmp_path / "alpha"
    sample.write_bytes(b"ALPHA TAILMARK")
    loaded = []
    for cut in sorted({12, 20, len(data) // 3, len(data) // 2, len(data) - 1}):
        # sorn -d reads a pack folder as the library reads it (--pack refuses
        # a pack cut short).
        folder = tmp_path / f"cut{cut}"
        folder.mkdir()
        (folder / "SornDefs.SRN").write_bytes(data[:cut])
        theirs = subprocess.run(
            [sorn_bin, "-q", "--json", "-d", str(folder), str(sample)],
            capture_output=True, timeout=60)
        try:
            pack = sornlib.Pack(data[:cut])
        except sornlib.UsageError:
            assert theirs.returncode == 2, cut  # sorn refuses it too
            continue
        assert len(pack) <= 3
        got = sornlib.Identifier(pack).identify_path(sample).to_dict()
        assert [got] == [json.loads(line) for line in theirs.stdout.splitlines()], cut
        loaded.append(len(pack))
    assert loaded and min(loaded) < 3  # some cuts load, with fewer definitions


def test_pack_facts(sorn_bin, tiny_pack, tiny_pack_path):
    default = sornlib.Pack.default()
    version = subprocess.run([sorn_bin, "--version"], capture_output=True, text=True).stdout
    assert f"{len(default)} definitions, sha256 {default.sha256}" in version
    assert default is sornlib.Pack.default() and default.is_default
    assert len(list(default)) == default.definitions == len(default)

    assert [tuple(f) for f in tiny_pack] == [
        (1, "Test alpha", "TA", "application/x-test-alpha", "test-alpha"),
        (2, "Test beta", "TB", None, None),
        (3, "Test alpha with a tail mark", "TT", None, None),
    ]
    assert tiny_pack.identity == (tiny_pack_path.stat().st_size, tiny_pack.sha256)
    assert tiny_pack.declared_count == 3
    assert tiny_pack == sornlib.Pack(tiny_pack_path.read_bytes()) != default
    with pytest.raises(IndexError):
        tiny_pack.format(0)
    with pytest.raises(IndexError):
        tiny_pack.format(4)


def test_packs_and_identifiers_pickle(tiny_pack):
    for pack in (tiny_pack, sornlib.Pack.default()):
        again = pickle.loads(pickle.dumps(pack))
        assert again == pack and len(again) == len(pack)
        ident = pickle.loads(pickle.dumps(sornlib.Identifier(pack)))
        assert ident.pack == pack
    assert pickle.loads(pickle.dumps(sornlib.Pack.default())) is sornlib.Pack.default()
    with pytest.raises(sornlib.UsageError, match="differs"):
        sornlib._default_pack_of_identity((1, "0" * 64))
