"""Benchmark of sornlib.dask: records a second on a LocalCluster of 1, 2
and 4 worker processes of one thread each, over a generated corpus of
small files of real formats, against sorn -j 1 and sorn -j 4 over the same
list, best of --repeat runs. Cluster start-up is left out (the cluster is
up and every worker has loaded the pack before the clock starts); each run
reads the list (as the command's -f does: sornlib.dask.NameList, each task
reading its own part of the list), identifies and writes the partitions
(write_jsonl), or brings every record back to the client
(identify().compute()).

  .venv/bin/python bench/python/bench_dask.py --sorn build/bin/sorn [--files 50000]
"""

from __future__ import annotations

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import corpus  # noqa: E402


def best(runs: int, fn) -> float:
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        fn()
        times.append(time.perf_counter() - start)
    return min(times)


def main() -> None:
    p = argparse.ArgumentParser(description=__doc__,
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--sorn", required=True)
    p.add_argument("--files", type=int, default=50000)
    p.add_argument("--workers", type=lambda s: [int(x) for x in s.split(",")], default=[1, 2, 4])
    p.add_argument("--partition-size", type=int, default=1000)
    p.add_argument("--repeat", type=int, default=3)
    args = p.parse_args()

    import sornlib.dask as sd
    from distributed import Client, LocalCluster

    _, listing = corpus.make(args.files)
    names = listing.read_text().splitlines()
    for n in names:  # into the page cache
        with open(n, "rb") as f:
            f.read()
    print(f"{len(names)} files, partitions of {args.partition_size}, best of {args.repeat}, "
          f"{os.cpu_count()} cores")

    sorn = {}
    for k in (1, 4):
        def run_sorn() -> None:
            with open(os.devnull, "wb") as out:
                subprocess.run([args.sorn, "-q", "--json", "-j", str(k), "-f", str(listing)],
                               stdout=out, check=True)

        sorn[k] = best(args.repeat, run_sorn)
        print(f"  sorn -j {k} --json -f LIST        {sorn[k]:7.3f} s  "
              f"{len(names) / sorn[k]:9.0f} files/s")

    scratch = Path(tempfile.mkdtemp(prefix="sornlib-bench-", dir="/dev/shm"
                                    if os.access("/dev/shm", os.W_OK) else None))
    written = {}
    try:
        for w in args.workers:
            cluster = LocalCluster(n_workers=w, threads_per_worker=1, processes=True,
                                   host="127.0.0.1", dashboard_address="127.0.0.1:0",
                                   worker_dashboard_address="127.0.0.1:0")
            with Client(cluster) as client:
                sd.identify(names[:w * 10], partition_size=10).compute()  # every worker warm
                runs = iter(range(1000))

                def write() -> None:
                    out = scratch / f"w{w}-{next(runs)}.jsonl"
                    sd.write_jsonl(sd.NameList(listing), out,
                                   partition_size=args.partition_size)
                    shutil.rmtree(out)

                def gather() -> None:
                    sd.identify(sd.NameList(listing),
                                partition_size=args.partition_size).compute()

                written[w] = t_write = best(args.repeat, write)
                t_gather = best(args.repeat, gather)
                loads = sorted(client.run(sd.pack_loads).values())
            cluster.close()
            print(f"  {w} worker{'s' if w > 1 else ' '}: write_jsonl {t_write:7.3f} s "
                  f"{len(names) / t_write:9.0f} files/s | identify().compute() "
                  f"{t_gather:7.3f} s {len(names) / t_gather:9.0f} files/s | pack loads {loads}")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)

    if 1 in written:
        print(f"  1 worker against sorn -j 1: {written[1] / sorn[1]:.2f}x the time")
    if 4 in written:
        print(f"  4 workers against sorn -j 4: {written[4] / sorn[4]:.2f}x the time")
    if 1 in written and 4 in written:
        print(f"  4 workers against 1 worker: {written[1] / written[4]:.2f}x the records a second")


if __name__ == "__main__":
    main()
