"""python -m sornlib FILE...: one JSON line per file, as ``sorn --json`` prints.

A folder is walked with -r; "-" is standard input. Files that cannot be
read are said on standard error too, and the exit status is 1 (2 for a
usage error), as sorn's.
"""

from __future__ import annotations

import argparse
import sys
from typing import List, Optional

from . import Identifier, Pack, UsageError, __version__


def _parser() -> argparse.ArgumentParser:
    p = argparse.ArgumentParser(
        prog="python -m sornlib",
        description="Tells what type each file is; one JSON object a line, as sorn --json.",
    )
    p.add_argument("paths", nargs="+", metavar="PATH", help='files; "-" is standard input')
    p.add_argument("-r", "--recursive", action="store_true", help="walk folders")
    p.add_argument("-L", "--follow", action="store_true", help="follow links met in a walk")
    p.add_argument("--pack", metavar="FILE", help="use this pack instead of the built-in one")
    p.add_argument("-j", "--jobs", type=int, metavar="N", help="threads (default: one per core)")
    p.add_argument("-e", "--explain", action="store_true", help="why each candidate matched")
    p.add_argument("--version", action="version", version=f"sornlib {__version__}")
    return p


def main(argv: Optional[List[str]] = None) -> int:
    args = _parser().parse_args(argv)
    try:
        ident = Identifier(Pack(args.pack) if args.pack else None)
    except (OSError, UsageError) as e:
        print(f"sornlib: {args.pack}: {e}", file=sys.stderr)
        return 2
    if args.paths.count("-") > 1:
        print("sornlib: standard input can be read only once", file=sys.stderr)
        return 2

    out = sys.stdout
    unreadable = False

    def emit(result) -> None:
        nonlocal unreadable
        if result.status == "error":
            unreadable = True
            out.flush()
            print(f"sornlib: {result.to_dict()['file']}: {result.error}", file=sys.stderr)
        out.write(result.to_json() + "\n")

    # Runs of names go to the workers together; "-" is read in its place.
    run: List[str] = []

    def flush() -> None:
        if not run:
            return
        if args.recursive:
            results = ident.identify_walk(
                run, follow_links=args.follow, jobs=args.jobs, explain=args.explain
            )
        else:
            results = ident.identify_paths(run, jobs=args.jobs, explain=args.explain)
        for r in results:
            emit(r)
        run.clear()

    try:
        for path in args.paths:
            if path != "-":
                run.append(path)
                continue
            flush()
            try:
                emit(ident.identify_stream(sys.stdin.buffer, explain=args.explain))
            except OSError as e:
                unreadable = True
                print(f"sornlib: (standard input): {e}", file=sys.stderr)
        flush()
    except UsageError as e:
        print(f"sornlib: {e}", file=sys.stderr)
        return 2
    except BrokenPipeError:
        return 1
    out.flush()
    return 1 if unreadable else 0


if __name__ == "__main__":
    sys.exit(main())
