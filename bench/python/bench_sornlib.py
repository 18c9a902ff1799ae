"""Benchmarks of the sornlib package, each reported against a baseline
measured in the same run:

  paths    identify_paths over COUNT small files, against sorn -j K --json
           over the same list (K = each of --jobs), medians of --repeat
           interleaved rounds
  bytes    identify_bytes on a 1 KiB buffer: the per-call overhead over the
           C++ face's IdentifyBytes alone (timed inside the module)
  memory   resident memory over --calls identify_bytes calls
  threads  the GIL is released: calls a second from 1 and from T threads
           sharing one Identifier

and, named alone, paths-once: one identify_paths pass over --list (each
record a JSON line), for bench/run-all to time as a whole process beside
sorn -j K --json.

Run with an interpreter that imports sornlib (the venv's, or PYTHONPATH set
to a CMake build's python/ folder). The baselines of bytes and threads come
from the module _sornlib_bench (target sornlib_bench), which the same
folder holds:

  PYTHONPATH=build/python .venv/bin/python bench/python/bench_sornlib.py --sorn build/bin/sorn [CASE...]
"""

from __future__ import annotations

import argparse
import json
import os
import statistics
import subprocess
import sys
import threading
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import corpus  # noqa: E402
import sornlib  # noqa: E402


def time_bytes(data: bytes, n: int) -> float:
    """Seconds for n calls of the C++ face alone on data (the baseline)."""
    try:
        from _sornlib_bench import time_bytes as native
    except ImportError:
        sys.exit("bench_sornlib: _sornlib_bench not found: build the target sornlib_bench and "
                 "put the CMake build's python/ folder on PYTHONPATH")
    return native(data, n)


def best(runs: int, fn) -> float:
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        fn()
        times.append(time.perf_counter() - start)
    return min(times)


def timed(fn) -> float:
    start = time.perf_counter()
    fn()
    return time.perf_counter() - start


def rss_kib() -> int:
    with open("/proc/self/statm") as f:
        return int(f.read().split()[1]) * os.sysconf("SC_PAGE_SIZE") // 1024


def case_paths(args) -> None:
    _, listing = corpus.make(args.files)
    names = listing.read_text().splitlines()
    subprocess.run(["cat", *names[:1]], capture_output=True)
    for n in names:  # into the page cache
        with open(n, "rb") as f:
            f.read()
    print(f"paths: {len(names)} files, median of {args.repeat} interleaved rounds")
    print(f"  {'K':>3} {'sorn -j K --json':>17} {'identify_paths':>15} {'ratio':>6}"
          f" {'(iterate only)':>15} {'ratio':>6}")
    for k in args.jobs:
        def sorn() -> None:
            with open(os.devnull, "wb") as out:
                subprocess.run([args.sorn, "-q", "--json", "-j", str(k), "-f", str(listing)],
                               stdout=out, check=False)

        def python_json() -> None:
            ident = sornlib.Identifier()
            with open(listing) as f, open(os.devnull, "w") as out:
                for r in ident.identify_paths(f.read().splitlines(), jobs=k):
                    out.write(r.to_json() + "\n")

        def python_iterate() -> None:
            ident = sornlib.Identifier()
            with open(listing) as f:
                for r in ident.identify_paths(f.read().splitlines(), jobs=k):
                    r.status

        # Rounds taken in turns, so that a busy moment of a shared host
        # weighs on all three; medians, and the range of each round's ratio.
        rounds = [[timed(sorn), timed(python_json), timed(python_iterate)]
                  for _ in range(args.repeat)]
        t_sorn, t_json, t_iter = (statistics.median(r[i] for r in rounds) for i in range(3))
        json_ratios = [r[1] / r[0] for r in rounds]
        iter_ratios = [r[2] / r[0] for r in rounds]
        print(f"  {k:>3} {t_sorn:>15.3f} s {t_json:>13.3f} s {statistics.median(json_ratios):>6.2f}"
              f" {t_iter:>13.3f} s {statistics.median(iter_ratios):>6.2f}"
              f"   (json {min(json_ratios):.2f}-{max(json_ratios):.2f},"
              f" iterate {min(iter_ratios):.2f}-{max(iter_ratios):.2f})")


def case_paths_once(args) -> None:
    """One identify_paths pass over --list, each record written as a JSON
    line to /dev/null: a whole process for bench/run-all to time, as it
    times sorn -j K --json; the loop's own seconds on standard error."""
    ident = sornlib.Identifier()
    with open(args.list) as f, open(os.devnull, "w") as out:
        names = f.read().splitlines()
        start = time.perf_counter()
        for r in ident.identify_paths(names, jobs=args.jobs[0]):
            out.write(r.to_json() + "\n")
    print(f"loop {time.perf_counter() - start:.6f} s", file=sys.stderr)


def one_kib() -> bytes:
    # The first KiB of a real document, so that the call scores candidates.
    pdf = next(p for p in corpus.samples() if p.suffix == ".pdf")
    data = pdf.read_bytes()[:1024]
    return data.ljust(1024, b" ")


def case_bytes(args) -> None:
    ident = sornlib.Identifier()
    data = one_kib()
    n = args.calls // 10
    time_bytes(data, n // 10)  # warm

    def loop() -> None:
        f = ident.identify_bytes
        for _ in range(n):
            f(data)

    # Taken in turns, so that a busy moment of the host weighs on both.
    rounds = [(time_bytes(data, n) / n, best(1, loop) / n) for _ in range(args.repeat)]
    if args.json:  # each round's seconds a call, [C++, Python], for bench/run-all
        print(json.dumps(rounds))
        return
    t_cpp = min(r[0] for r in rounds)
    t_py = min(r[1] for r in rounds)
    overhead = t_py - t_cpp
    print(f"bytes: 1 KiB buffer, {n} calls, best of {args.repeat}")
    print(f"  C++ face IdentifyBytes     {t_cpp * 1e6:8.2f} us a call")
    print(f"  sornlib identify_bytes     {t_py * 1e6:8.2f} us a call")
    print(f"  overhead                   {overhead * 1e6:8.2f} us = {overhead / t_cpp:.2f}x "
          f"the C++ call")


def case_memory(args) -> None:
    ident = sornlib.Identifier()
    data = one_kib()
    step = args.calls // 10
    marks = [rss_kib()]
    f = ident.identify_bytes
    for _ in range(10):
        for _ in range(step):
            r = f(data)
            r.best
        marks.append(rss_kib())
    print(f"memory: {args.calls} identify_bytes calls, resident KiB every {step}:")
    print("  " + " ".join(str(m) for m in marks))
    print(f"  growth after the first {step}: {marks[-1] - marks[1]} KiB")


def case_threads(args) -> None:
    ident = sornlib.Identifier()
    # Enough text for the string test to scan: the scanning dominates.
    docx = next(p for p in corpus.samples() if p.suffix == ".docx").read_bytes()
    data = (docx + b"lorem ipsum dolor " * 4000)[: 64 * 1024]
    per_thread = 1000

    def run(threads: int, native: bool) -> float:
        def work() -> None:
            if native:  # the C++ face alone, in one call: never the GIL
                time_bytes(data, per_thread)
            else:
                for _ in range(per_thread):
                    ident.identify_bytes(data)

        ts = [threading.Thread(target=work) for _ in range(threads)]
        start = time.perf_counter()
        for t in ts:
            t.start()
        for t in ts:
            t.join()
        return threads * per_thread / (time.perf_counter() - start)

    run(1, False)
    print(f"threads: identify_bytes on 64 KiB, {per_thread} calls a thread, best of "
          f"{args.repeat}; beside it the C++ face alone in the same threads")
    one = {n: max(run(1, n) for _ in range(args.repeat)) for n in (False, True)}
    print(f"  {1:>2} thread : {one[False]:7.0f} calls/s   (C++ alone {one[True]:7.0f})")
    for t in args.threads:
        many = {n: max(run(t, n) for _ in range(args.repeat)) for n in (False, True)}
        print(f"  {t:>2} threads: {many[False]:7.0f} calls/s = {many[False] / one[False]:.2f}x"
              f"   (C++ alone {many[True]:7.0f} = {many[True] / one[True]:.2f}x)")


CASES = {"paths": case_paths, "bytes": case_bytes, "memory": case_memory,
         "threads": case_threads}
# Run only when named.
ONE_SHOT = {"paths-once": case_paths_once}


def main() -> None:
    p = argparse.ArgumentParser(description=__doc__,
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("cases", nargs="*", choices=[*CASES, *ONE_SHOT, []], default=[])
    p.add_argument("--list", help="the file list of paths-once")
    p.add_argument("--json", action="store_true",
                   help="bytes: print each round's seconds a call, [C++, Python], as JSON")
    p.add_argument("--sorn", help="the sorn of the same build (for paths)")
    p.add_argument("--files", type=int, default=20000)
    p.add_argument("--jobs", type=lambda s: [int(x) for x in s.split(",")], default=[1, 2, 4])
    p.add_argument("--threads", type=lambda s: [int(x) for x in s.split(",")], default=[2, 4])
    p.add_argument("--calls", type=int, default=1000000)
    p.add_argument("--repeat", type=int, default=3)
    args = p.parse_args()
    chosen = args.cases or list(CASES)
    if "paths" in chosen and not args.sorn:
        p.error("paths needs --sorn")
    if "paths-once" in chosen:
        if not args.list or len(chosen) > 1:
            p.error("paths-once runs alone and needs --list")
        case_paths_once(args)
        return
    if args.json and chosen != ["bytes"]:
        p.error("--json is for bytes alone")
    if not args.json:
        print(f"sornlib {sornlib.__version__}, {os.cpu_count()} cores, pack of "
              f"{len(sornlib.Pack.default())} definitions")
    for name in chosen:
        CASES[name](args)


if __name__ == "__main__":
    main()
