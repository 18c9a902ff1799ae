"""Every way into sornlib gives, for the same bytes, the record that
sorn --json gives: over every committed sample, by path, by bytes, by
stream, in batches and in walks, with and without explanations."""

from __future__ import annotations

import json
import subprocess
import sys

import pytest

import sornlib

from conftest import SAMPLES, run_sorn, sorn_records


def _renamed(record: dict, name: str) -> dict:
    return {**record, "file": name}


def test_single_calls_equal_sorn_over_every_sample(ident, samples, sample_records):
    for path in samples:
        expected = sample_records[path]
        assert ident.identify_path(path).to_dict() == expected, path
        with open(path, "rb") as f:
            data = f.read()
            f.seek(0)
            assert ident.identify_stream(f).to_dict() == _renamed(expected, "-"), path
        assert ident.identify_bytes(data, name=path).to_dict() == expected, path
        assert ident.identify_bytes(memoryview(data)).to_dict() == _renamed(expected, "-")


def test_to_json_is_sorns_line(ident, samples, sample_records):
    for path in samples[::7]:
        line = ident.identify_path(path).to_json()
        assert json.loads(line) == sample_records[path]
        assert "\n" not in line


@pytest.mark.parametrize("jobs", [1, 8])
def test_identify_paths_equals_sorn_in_order(ident, samples, sample_records, jobs):
    got = [r.to_dict() for r in ident.identify_paths(iter(samples), jobs=jobs)]
    assert got == [sample_records[p] for p in samples]


def test_identify_walk_equals_sorn_r(ident, sorn_bin):
    expected = sorn_records(sorn_bin, "-r", "-j", "2", str(SAMPLES))
    got = [r.to_dict() for r in ident.identify_walk(str(SAMPLES), jobs=4)]
    assert got == expected


def test_explanations_equal_sorn_explain(ident, samples, sorn_bin, tmp_path):
    chosen = samples[::5]
    listing = tmp_path / "list.txt"
    listing.write_text("".join(p + "\n" for p in chosen))
    expected = sorn_records(sorn_bin, "--explain", "-f", str(listing))
    got = [r.to_dict() for r in ident.identify_paths(chosen, jobs=4, explain=True)]
    assert got == expected
    one = ident.identify_path(chosen[0], explain=True)
    assert one.to_dict() == expected[0]
    assert all(c.explain == e["explain"] for c, e in zip(one.candidates, expected[0]["candidates"]))
    assert all(c.explain is None for c in ident.identify_path(chosen[0]).candidates)


def test_candidates_carry_the_records_fields(ident, samples, sample_records):
    for path in samples[::11]:
        r = ident.identify_path(path)
        record = sample_records[path]
        assert (r.path, r.status, r.size, r.total_points) == (
            path, record["status"], record["size"], record["total_points"])
        assert [(c.rank, c.type, c.ext, c.mime, c.points, round(c.share, 2))
                for c in r.candidates] == [
            (c["rank"], c["type"], c["ext"], c["mime"], c["points"], c["share"])
            for c in record["candidates"]]
        assert (r.best is None) == (not record["candidates"])


def test_custom_pack_equals_sorn_pack(tiny_pack_path, sorn_bin, samples, tmp_path):
    marked = tmp_path / "marked.bin"
    marked.write_bytes(b"ALPHA" + b"x" * 100 + b"tailmark")
    names = [str(marked)] + samples[::13]
    listing = tmp_path / "list.txt"
    listing.write_text("".join(p + "\n" for p in names))
    expected = sorn_records(sorn_bin, "--pack", str(tiny_pack_path), "-f", str(listing))
    for pack in (str(tiny_pack_path), tiny_pack_path.read_bytes(), sornlib.Pack(tiny_pack_path)):
        tiny = sornlib.Identifier(pack)
        assert [r.to_dict() for r in tiny.identify_paths(names, jobs=2)] == expected
    assert len(expected[0]["candidates"]) == 2


def test_module_command_prints_what_sorn_prints(sorn_bin, samples, tmp_path):
    missing = str(tmp_path / "missing")
    names = samples[:20] + [missing, str(tmp_path)]
    ours = subprocess.run([sys.executable, "-m", "sornlib", *names], capture_output=True,
                          timeout=120)
    theirs = subprocess.run([sorn_bin, "-q", "--json", *names], capture_output=True,
                            timeout=120)
    assert ours.stdout == theirs.stdout
    assert ours.returncode == theirs.returncode == 1
    assert missing in ours.stderr.decode()

    with open(samples[0], "rb") as f:
        data = f.read()
    ours = subprocess.run([sys.executable, "-m", "sornlib", "-"], input=data,
                          capture_output=True, timeout=60)
    theirs = subprocess.run([sorn_bin, "-q", "--json", "-"], input=data, capture_output=True,
                            timeout=60)
    assert (ours.stdout, ours.returncode) == (theirs.stdout, theirs.returncode)


def test_from_file_and_from_buffer_say_what_sorn_brief_says(tiny_pack_path, sorn_bin,
                                                            monkeypatch, tmp_path):
    monkeypatch.setattr(sornlib, "_default_identifier", sornlib.Identifier(tiny_pack_path))
    cases = [b"ALPHA and more", b"BETA", b"nothing at all", b""]
    for i, data in enumerate(cases):
        path = tmp_path / f"f{i}"
        path.write_bytes(data)
        brief = run_sorn(sorn_bin, "--brief", "--pack", str(tiny_pack_path), str(path))
        mime = run_sorn(sorn_bin, "--brief", "--mime", "--pack", str(tiny_pack_path), str(path))
        described = brief.stdout.decode().rstrip("\n")
        if data.startswith((b"ALPHA", b"BETA")):
            described = described.rsplit(" ", 1)[0]  # the share left out
        expected = (described, mime.stdout.decode().rstrip("\n"))
        assert (sornlib.from_file(path), sornlib.from_file(str(path), mime=True)) == expected
        assert (sornlib.from_buffer(data), sornlib.from_buffer(data, mime=True)) == expected
    assert sornlib.from_buffer(b"BETA", mime=True) == "application/octet-stream"
    assert sornlib.from_file(tmp_path / "f0") == "Test alpha (TA, application/x-test-alpha)"
    with pytest.raises(FileNotFoundError):
        sornlib.from_file(tmp_path / "missing")


def test_the_text_layer_as_sorn_has_it(ident, sorn_bin, tmp_path):
    # A note that begins with an executable's two-byte mark: the text layer's
    # candidate leads, the pack's follows with its points.
    note = tmp_path / "note.txt"
    note.write_bytes(b"MZ is how this note begins.\n")
    r = ident.identify_path(str(note))
    assert [c.basis for c in r.candidates] == ["text", "pack"]
    assert r.best.id == "text-ascii" and r.best.points == 0
    assert r.to_dict() == sorn_records(sorn_bin, str(note))[0]
    assert sornlib.from_file(str(note), mime=True) == "text/plain"


def test_an_empty_file_is_empty_as_sorn_has_it(ident, sorn_bin, tmp_path):
    empty = tmp_path / "empty.pdf"
    empty.write_bytes(b"")
    r = ident.identify_path(str(empty))
    assert r.status == "identified"
    assert [(c.id, c.type, c.basis, c.mime) for c in r.candidates] == [
        ("empty", "empty", "empty", "inode/x-empty")]
    assert r.to_dict() == sorn_records(sorn_bin, str(empty))[0]
    assert (sornlib.from_file(str(empty)), sornlib.from_buffer(b"", mime=True)) == (
        "empty", "inode/x-empty")


def test_members_equal_sorn_look_inside(ident, sorn_bin):
    archives = [str(SAMPLES / "archives" / n) for n in ("sample.jar", "sample-gnu.tar", "sample.7z")]
    archives.append(str(SAMPLES / "office" / "sample.docx"))
    for path in archives:
        expected = sorn_records(sorn_bin, "-Z", path)
        got = [r.to_dict() for r in ident.identify_members(path)]
        assert got == expected, path
        assert [r.to_dict() for r in ident.identify_path(path, inside=True)] == expected
        assert len(expected) > 1 and "members" in expected[-1]
    capped = [r.to_dict() for r in ident.identify_members(archives[-1], members=2)]
    assert capped == sorn_records(sorn_bin, "-Z", "--inside-members", "2", archives[-1])
    assert capped[-1]["members"]["stopped"] == "the members cap (2)"
