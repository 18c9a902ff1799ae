#!/usr/bin/env bash
# The two corpus tables of docs/performance.md (the small-file corpus and
# the realistic corpus): sorn against `file` and the floors, -j K against K
# processes, --json against --brief, all as whole processes in interleaved
# rounds. bench/run-all makes them; this is its shorthand.
#   bench/compare.sh [RUN-ALL OPTIONS]     e.g. --cpus 2-5, --quick
# SORN=BINARY times another revision's sorn against the same floors.
exec "$(dirname "$0")/run-all" --only small,real ${SORN:+--sorn "$SORN"} "$@"
