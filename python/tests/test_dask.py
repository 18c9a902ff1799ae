"""sornlib.dask on a LocalCluster of three worker processes on loopback:
every record is sorn's, each file exactly once, also when a worker is
killed mid-run or a run is interrupted and resumed."""

from __future__ import annotations

import json
import os
import signal
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

import pytest


import dask.bag as db
import fsspec
from distributed import Client, LocalCluster

import sornlib
import sornlib.dask as sd

from conftest import REPO, SAMPLES, other_user, run_sorn, sorn_records

LIMIT = 10485760


@pytest.fixture(scope="module")
def client():
    cluster = LocalCluster(n_workers=3, threads_per_worker=1, processes=True,
                           host="127.0.0.1", dashboard_address="127.0.0.1:0",
                           worker_dashboard_address="127.0.0.1:0")
    with Client(cluster) as c:
        yield c
    cluster.close()


@pytest.fixture(scope="module")
def walk_records(sorn_bin):
    return sorn_records(sorn_bin, "-r", str(SAMPLES))


def _lines(folder: Path, suffix: str) -> bytes:
    return b"".join(p.read_bytes() for p in sorted(folder.glob(f"part-*{suffix}")))


def listing_of(folder: Path, names) -> Path:
    listing = folder / "names.txt"
    listing.write_text("".join(n + "\n" for n in names))
    return listing


def _slow_names(names, npartitions):
    # Tasks that take a while: time to interrupt them.
    return db.from_sequence(names, npartitions=npartitions).map(
        lambda name: (time.sleep(0.003), name)[1])


def test_records_equal_sorn_each_file_once(client, samples, sample_records, walk_records,
                                           tmp_path):
    expected = [sample_records[p] for p in samples]
    assert sd.identify(samples, partition_size=100).compute() == expected
    # Name lists, read by the tasks in byte ranges; empty names dropped.
    lines = tmp_path / "lines.txt"
    lines.write_text("\n".join(samples[:500]) + "\n\n\n" + "\n".join(samples[500:]))
    assert sd.identify(sd.NameList(lines), partition_size=97).compute() == expected
    nul = tmp_path / "nul.txt"
    nul.write_bytes(b"\0".join(os.fsencode(p) for p in samples) + b"\0")
    assert sd.identify(sd.NameList(nul, nul=True), partition_size=1000).compute() == expected
    assert sd.identify(str(SAMPLES), partition_size=100).compute() == walk_records
    bag = db.from_sequence(samples, npartitions=7)
    assert sd.identify(bag).compute() == [sample_records[p] for p in samples]
    pattern = str(SAMPLES / "images" / "*")
    globbed = sorted((p for p in samples if p.startswith(str(SAMPLES / "images") + "/")),
                     key=os.fsencode)
    assert sd.identify(pattern).compute() == [sample_records[p] for p in globbed]


def test_a_wide_tree_is_walked_by_the_tasks(client, sorn_bin, samples, tmp_path):
    # More subtrees than the client lists: each is walked by a task.
    root = tmp_path / "wide"
    pdf = Path(next(p for p in samples if p.endswith(".pdf"))).read_bytes()
    for i in range(70):
        sub = root / f"f{i:02d}" / "inner"
        sub.mkdir(parents=True)
        (sub / "doc.pdf").write_bytes(pdf)
        (root / f"f{i:02d}" / "note.txt").write_bytes(b"plain")
    (root / "f05" / "inner" / "link").symlink_to("doc.pdf")
    (root / "top-link").symlink_to("f01")
    (root / "f07.pdf").write_bytes(pdf)
    for name in (str(root), str(root) + "/"):
        assert sd.identify(name).compute() == sorn_records(sorn_bin, "-r", name)
    assert sd.identify(str(root), follow_links=True).compute() == sorn_records(
        sorn_bin, "-r", "-L", str(root))


def test_writers_write_sorns_bytes(client, sorn_bin, tmp_path):
    summary = sd.write_jsonl(str(SAMPLES), tmp_path / "out.jsonl", partition_size=300)
    expected = run_sorn(sorn_bin, "--json", "-r", str(SAMPLES)).stdout
    assert _lines(tmp_path / "out.jsonl", ".jsonl") == expected
    assert summary.partitions == len(summary.written) > 1 and summary.skipped == []
    assert sum(summary.counts.values()) == len(expected.splitlines())

    sd.write_csv(str(SAMPLES), tmp_path / "out.csv", partition_size=300, top=0)
    header, *rows = run_sorn(sorn_bin, "--csv", "--all", "-r", str(SAMPLES)).stdout.splitlines(
        keepends=True)
    parts = sorted((tmp_path / "out.csv").glob("part-*.csv"))
    written = []
    for part in parts:
        first, *rest = part.read_bytes().splitlines(keepends=True)
        assert first == header
        written += rest
    assert written == rows


def test_each_worker_loads_a_pack_once(client, samples, sample_records, tiny_pack_path,
                                       sorn_bin, tmp_path):
    # The custom pack goes to the workers as bytes: its file is gone when they run.
    copy = tmp_path / "copy.SRN"
    copy.write_bytes(tiny_pack_path.read_bytes())
    pack = sornlib.Pack(copy)
    copy.unlink()
    expected = sorn_records(sorn_bin, "--pack", str(tiny_pack_path), *samples[:200])
    for _ in range(2):
        assert sd.identify(samples[:200], pack=pack, partition_size=5).compute() == expected
        assert sd.identify(samples, partition_size=20).compute() == [
            sample_records[p] for p in samples]
    loads = client.run(sd.pack_loads)
    assert all(n <= 2 for n in loads.values()), loads  # two packs, over 300 tasks
    assert sum(loads.values()) >= 2


def test_a_killed_worker_loses_and_repeats_nothing(client, samples, sample_records):
    names = samples * 2
    future = client.compute(sd.identify(_slow_names(names, 40)))
    time.sleep(1.5)
    victim = sorted(client.run(os.getpid).values())[0]
    os.kill(victim, signal.SIGKILL)
    got = future.result(timeout=180)
    assert not future.cancelled()
    assert got == [sample_records[p] for p in names]
    assert victim not in client.run(os.getpid).values()


def test_unreadable_files_are_error_records(client, samples, tmp_path):
    missing = str(tmp_path / "missing.pdf")
    names = [samples[0], missing, str(tmp_path), samples[1]]
    got = sd.identify(names, partition_size=2).compute()
    assert [r["status"] for r in got][1:3] == ["error", "folder"]
    assert got[1] == {"file": missing, "status": "error", "detail": "No such file or directory"}


def test_an_unreadable_folder_in_a_walk(sorn_bin):
    # Permissions do not hold for root: the walk runs as another user then.
    root = Path(tempfile.mkdtemp(prefix="sornlib-walk-"))
    try:
        for folder in ("a", "b", "c", "d/e"):
            (root / folder).mkdir(parents=True)
        (root / "a" / "one.pdf").write_bytes(b"%PDF-1.4\n")
        (root / "b" / "hidden.gif").write_bytes(b"GIF89a")
        (root / "c" / "locked.pdf").write_bytes(b"%PDF-1.4\n")
        (root / "d" / "e" / "two.gif").write_bytes(b"GIF89a")
        os.chmod(root, 0o755)
        os.chmod(root / "b", 0)
        os.chmod(root / "c" / "locked.pdf", 0)
        user = other_user()
        code = ("import json, sys, sornlib.dask as sd\n"
                "print(json.dumps(sd.identify(sys.argv[1]).compute(scheduler='sync')))\n")
        env = {**os.environ, "HOME": str(root)}
        ours = subprocess.run([sys.executable, "-c", code, str(root)], capture_output=True,
                              timeout=120, env=env, **user)
        assert ours.returncode == 0, ours.stderr.decode()
        theirs = subprocess.run([sorn_bin, "-q", "--json", "-r", str(root)],
                                capture_output=True, timeout=60, **user)
        expected = [json.loads(line) for line in theirs.stdout.splitlines()]
        got = json.loads(ours.stdout)
        assert got == expected
        assert [r["status"] for r in got] == ["identified", "error", "error", "identified"]
    finally:
        os.chmod(root / "b", 0o755)
        subprocess.run(["rm", "-rf", str(root)], check=True)


def test_an_interrupted_run_resumes(client, samples, sorn_bin, tmp_path):
    names = samples * 2
    out = tmp_path / "run.jsonl"
    bag = _slow_names(names, 30)
    failed = []

    def interrupted():
        try:
            sd.write_jsonl(bag, out)
        except Exception as e:  # the workers were restarted under it
            failed.append(e)

    writer = threading.Thread(target=interrupted)
    writer.start()
    deadline = time.monotonic() + 60
    while len(list(out.glob("part-*.jsonl"))) < 3 and time.monotonic() < deadline:
        time.sleep(0.02)
    client.restart()
    writer.join(timeout=120)
    assert failed, "the run was not interrupted"
    before = {p.name: p.stat().st_mtime_ns for p in out.glob("part-*.jsonl")}
    assert 3 <= len(before) < 30

    again = sd.write_jsonl(_slow_names(names, 30), out)
    assert sorted(again.skipped) == sorted(int(n[5:10]) for n in before)
    assert sorted(again.written + again.skipped) == list(range(30))
    assert {p: (out / p).stat().st_mtime_ns for p in before} == before  # not rewritten
    assert not list(out.glob(".*.tmp"))
    listing = tmp_path / "names.txt"
    listing.write_text("".join(n + "\n" for n in names))
    assert _lines(out, ".jsonl") == run_sorn(sorn_bin, "--json", "-f", str(listing)).stdout
    assert sum(again.counts.values()) == len(names)

    with pytest.raises(sornlib.UsageError, match="another run"):
        sd.write_jsonl(samples[:10], out)


def test_ctrl_c_in_the_command_says_in_one_line_how_to_resume(sorn_bin, tmp_path):
    out = tmp_path / "types.jsonl"
    command = [sys.executable, "-m", "sornlib.dask", "--local", "1", "-r", str(SAMPLES),
               "-o", str(out), "--partition-size", "5"]
    run = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    deadline = time.monotonic() + 120
    while not list(out.glob("part-*")) and run.poll() is None and time.monotonic() < deadline:
        time.sleep(0.05)
    run.send_signal(signal.SIGINT)
    _, err = run.communicate(timeout=120)
    assert run.returncode == 130, err
    assert err == (f"sornlib.dask: interrupted; the partitions written to {out} are kept: "
                   "run the same command again to resume\n")
    again = subprocess.run(command, capture_output=True, text=True, timeout=300)
    assert again.returncode == 0, again.stderr
    assert "already there" in again.stdout
    assert _lines(out, ".jsonl") == run_sorn(sorn_bin, "--json", "-r", str(SAMPLES)).stdout


def test_the_local_cluster_script_of_the_docs_runs_as_written(sorn_bin, tmp_path):
    # docs/scale-out.md's script, copied as a reader would copy it, on the
    # samples: without its __main__ guard, it would hang.
    page = (REPO / "docs" / "scale-out.md").read_text()
    blocks = [part.split("```")[0] for part in page.split("```python\n")[1:]]
    script = next(b for b in blocks if 'if __name__ == "__main__":' in b)
    out = tmp_path / "types.jsonl"
    script = script.replace('"/archive"', repr(str(SAMPLES))).replace('"types.jsonl"',
                                                                     repr(str(out)))
    (tmp_path / "run.py").write_text(script)
    done = subprocess.run([sys.executable, str(tmp_path / "run.py")], capture_output=True,
                          text=True, timeout=300, cwd=tmp_path)
    assert done.returncode == 0, done.stderr
    assert _lines(out, ".jsonl") == run_sorn(sorn_bin, "--json", "-r", str(SAMPLES)).stdout


def test_fsspec_urls_give_the_records_of_local_paths(client, samples, tmp_path):
    big = tmp_path / "big.bin"
    with open(big, "wb") as f:
        f.write(b"PK\x03\x04" + b"\0" * (LIMIT + 5000) + b"word/document.xml")
    local = samples[::9] + [str(big)]
    expected = sd.identify(local).compute()
    urls = ["file://" + p for p in local]
    got = sd.identify(urls, partition_size=40).compute()
    assert got == [{**r, "file": u} for r, u in zip(expected, urls)]
    folder = sd.identify("file://" + str(SAMPLES / "fonts")).compute()
    assert [r["file"] for r in folder] == sorted(
        "file://" + str(p) for p in (SAMPLES / "fonts").iterdir())


def test_memory_filesystem_reads_by_ranges(samples, tmp_path, monkeypatch):
    # memory:// lives in this process: the synchronous scheduler reads it.
    fs = fsspec.filesystem("memory")
    local = samples[::17]
    contents = {p: Path(p).read_bytes() for p in local}
    contents["big"] = b"%PDF-1.4" + b"x" * (LIMIT + 100000) + b"%%EOF"
    for i, data in enumerate(contents.values()):
        fs.pipe(f"/sornlib-test/{i:04d}", data)
    reads = []
    real = type(fs).cat_file

    def counting(self, path, start=None, end=None, **kw):
        reads.append((path, end - start))
        return real(self, path, start=start, end=end, **kw)

    monkeypatch.setattr(type(fs), "cat_file", counting)
    try:
        urls = [f"memory:///sornlib-test/{i:04d}" for i in range(len(contents))]
        got = sd.identify(urls).compute(scheduler="sync")
        ident = sornlib.Identifier()
        for record, url, data in zip(got, urls, contents.values()):
            assert record == ident.identify_bytes(data, name=url).to_dict()
        by_object = {}
        for path, n in reads:
            by_object.setdefault(path, []).append(n)
        assert max(len(v) for v in by_object.values()) <= 3
        assert sum(by_object[f"/sornlib-test/{len(contents) - 1:04d}"]) <= 2048 + LIMIT
        missing = sd.identify(["memory:///sornlib-test/none"]).compute(scheduler="sync")
        assert missing[0]["status"] == "error"
    finally:
        fs.rm("/sornlib-test", recursive=True)


def test_to_dataframe(client, samples, sample_records):
    df = sd.to_dataframe(sd.identify(samples, partition_size=300)).compute()
    assert list(df["file"]) == samples
    first = sample_records[samples[0]]
    row = df.iloc[0]
    assert (row["status"], row["size"], row["candidates"]) == (
        first["status"], first["size"], len(first["candidates"]))
    identified = df[df["status"] == "identified"]
    assert (identified["type"] == [sample_records[p]["candidates"][0]["type"]
                                   for p in identified["file"]]).all()
    assert df["points"].isna().sum() == (df["status"] != "identified").sum()


def test_the_command(client, sorn_bin, tmp_path):
    out = tmp_path / "types.jsonl"
    command = [sys.executable, "-m", "sornlib.dask", "--local", "2", "-r", str(SAMPLES),
               "-o", str(out), "--partition-size", "400"]
    first = subprocess.run(command, capture_output=True, text=True, timeout=180)
    assert first.returncode == 0, first.stderr
    assert _lines(out, ".jsonl") == run_sorn(sorn_bin, "--json", "-r", str(SAMPLES)).stdout
    summary = run_sorn(sorn_bin, "--json", "--summary", "-r", str(SAMPLES)).stderr.decode()
    assert first.stdout.split("\n", 1)[1].strip() == summary.strip()

    again = subprocess.run(command, capture_output=True, text=True, timeout=180)
    assert again.returncode == 0, again.stderr
    assert "0 written now" in again.stdout

    # On a running cluster, into CSV.
    csv_out = tmp_path / "types.csv"
    on_cluster = subprocess.run(
        [sys.executable, "-m", "sornlib.dask", "--scheduler", client.scheduler.address,
         "-f", str(listing_of(tmp_path, [str(SAMPLES / "fonts"), "/no/such/file"])),
         "-o", str(csv_out)], capture_output=True, text=True, timeout=180)
    assert on_cluster.returncode == 1, on_cluster.stderr  # one file could not be read
    theirs = run_sorn(sorn_bin, "--csv", "-f", str(tmp_path / "names.txt")).stdout
    assert _lines(csv_out, ".csv") == theirs

    bad = subprocess.run([sys.executable, "-m", "sornlib.dask", "--local", "1", "-r",
                          str(SAMPLES), "-o", str(tmp_path / "x.txt")],
                         capture_output=True, text=True, timeout=60)
    assert bad.returncode == 2 and ".csv" in bad.stderr


def test_inside_gives_each_archive_as_sorn_look_inside(sorn_bin):
    archives = [str(SAMPLES / "archives" / "sample.jar"), str(SAMPLES / "office" / "sample.docx"),
                str(SAMPLES / "documents" / "sample.pdf")]
    got = sd.identify(archives, inside=True, partition_size=2).compute(scheduler="sync")
    assert got == sorn_records(sorn_bin, "-Z", *archives)
    assert sum("inside" in r for r in got) > 5
