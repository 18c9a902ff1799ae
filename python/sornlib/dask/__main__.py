"""python -m sornlib.dask: identify files on a Dask cluster, into partitions.

    python -m sornlib.dask --local 4 -r /archive -o types.jsonl
    python -m sornlib.dask --scheduler tcp://10.0.0.5:8786 -f names.txt -o types.csv

OUT is a folder of partitions (part-NNNNN.jsonl, or .csv when OUT ends in
.csv). Run the same command again after an interruption: only the
partitions missing are written. A progress bar shows on a terminal, and a
summary by type ends the run. Exit status: 0; 1 when some file could not be
read; 2 for a usage error; 130 when interrupted (Ctrl-C), which says in one
line to run the same command again.
"""

from __future__ import annotations

import argparse
import logging
import signal
import sys
from typing import List, Optional

from sornlib import Pack, UsageError, __version__

_FORMATS = {".jsonl": "jsonl", ".json": "jsonl", ".ndjson": "jsonl", ".csv": "csv"}


def _parser() -> argparse.ArgumentParser:
    p = argparse.ArgumentParser(
        prog="python -m sornlib.dask",
        description="Identifies files on a Dask cluster; each record as sorn --json gives it.",
    )
    where = p.add_mutually_exclusive_group(required=True)
    where.add_argument("--scheduler", metavar="ADDRESS",
                       help="the scheduler of a running cluster, tcp://HOST:PORT")
    where.add_argument("--local", type=int, metavar="N",
                       help="start a cluster of N worker processes here (one thread each)")
    what = p.add_mutually_exclusive_group(required=True)
    what.add_argument("-r", "--recursive", metavar="FOLDER", help="walk this folder")
    what.add_argument("-f", "--files-from", metavar="LIST", help="names, one a line")
    what.add_argument("paths", nargs="*", default=[], metavar="PATH",
                      help="files, globs or fsspec URLs")
    p.add_argument("-o", "--output", required=True, metavar="OUT",
                   help="folder of partitions: JSON Lines (.jsonl) or CSV (.csv)")
    p.add_argument("--pack", metavar="FILE", help="a pack instead of the built-in one")
    p.add_argument("--partition-size", type=int, default=None, metavar="N",
                   help="names a partition (default 1000)")
    p.add_argument("-L", "--follow", action="store_true", help="follow links met in a walk")
    p.add_argument("-e", "--explain", action="store_true", help="explanations (JSON Lines)")
    p.add_argument("-n", "--top", type=int, default=1, metavar="N",
                   help="CSV: candidates a file (0: every one)")
    p.add_argument("-q", "--quiet", action="store_true", help="no progress bar")
    p.add_argument("--version", action="version", version=f"sornlib {__version__}")
    return p


def _inputs(args, sd) -> object:
    if args.recursive:
        return args.recursive
    if args.files_from:
        return sd.NameList(args.files_from)
    if len(args.paths) == 1:
        return args.paths[0]  # a glob, a folder or a URL is expanded
    return args.paths


def _interrupted(signum, frame):
    # What stopping leaves is sound (a partition is written whole or not at
    # all), so one line says how to go on (main), and the tasks in flight
    # that Dask abandons, which its event loop reports as it drops them, and
    # its shutdown keep quiet.
    logging.disable(logging.CRITICAL)
    raise KeyboardInterrupt


def main(argv: Optional[List[str]] = None) -> int:
    p = _parser()
    args = p.parse_args(argv)
    if not (args.recursive or args.files_from or args.paths):
        p.error("name a folder (-r), a list (-f) or paths")
    fmt = next((f for ext, f in _FORMATS.items() if args.output.lower().endswith(ext)), None)
    if fmt is None:
        p.error("OUT must end in .jsonl (JSON Lines) or .csv")
    if args.explain and fmt == "csv":
        p.error("--explain needs JSON Lines")
    if args.local is not None and args.local < 1:
        p.error("--local needs at least 1 worker")

    import sornlib.dask as sd
    from distributed import Client, LocalCluster

    try:
        pack = Pack(args.pack) if args.pack else None
        inputs = _inputs(args, sd)
    except (OSError, UsageError) as e:
        print(f"sornlib.dask: {e}", file=sys.stderr)
        return 2

    cluster = None
    signal.signal(signal.SIGINT, _interrupted)
    try:
        if args.local is not None:
            # The workers ignore Ctrl-C (they inherit the ignoring): it is
            # this process's to handle, once, and it stops them.
            signal.signal(signal.SIGINT, signal.SIG_IGN)
            try:
                cluster = LocalCluster(n_workers=args.local, threads_per_worker=1,
                                       processes=True, host="127.0.0.1",
                                       dashboard_address="127.0.0.1:0",
                                       worker_dashboard_address="127.0.0.1:0")
            finally:
                signal.signal(signal.SIGINT, _interrupted)
            client = Client(cluster)
        else:
            client = Client(args.scheduler)
        try:
            options = dict(pack=pack, follow_links=args.follow,
                           progress=sys.stderr.isatty() and not args.quiet)
            if args.partition_size is not None:
                options["partition_size"] = args.partition_size
            if fmt == "csv":
                done = sd.write_csv(inputs, args.output, top=args.top, **options)
            else:
                done = sd.write_jsonl(inputs, args.output, explain=args.explain, **options)
        except KeyboardInterrupt:
            # Our workers go first: closing the client first would have them
            # report each task whose inputs it released as they ran.
            if cluster is not None:
                cluster.close()
            raise
        finally:
            client.close()
    except (OSError, UsageError) as e:
        print(f"sornlib.dask: {e}", file=sys.stderr)
        return 2
    except KeyboardInterrupt:
        done = None
    finally:
        if cluster is not None:
            try:
                cluster.close()
            except KeyboardInterrupt:
                pass
    if done is None:
        print(f"sornlib.dask: interrupted; the partitions written to {args.output} are kept: "
              "run the same command again to resume", file=sys.stderr)
        return 130

    try:
        print(f"{done.folder}: {done.partitions} partitions, {len(done.written)} written now, "
              f"{len(done.skipped)} already there")
        print("\n".join(sd.summary_lines(done.counts)))
        sys.stdout.flush()
    except BrokenPipeError:
        pass
    return 1 if done.counts.get("(unreadable)") else 0


if __name__ == "__main__":
    sys.exit(main())
