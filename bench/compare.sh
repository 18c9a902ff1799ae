#!/usr/bin/env bash
# Whole-process comparison on one generated corpus of mixed real-format
# files (the committed samples, each copied with a distinct tail until the
# corpus holds COUNT files): `sorn --brief -j 1`, `file --brief`, and the
# floor (reading exactly the bytes that sorn must read). Also `sorn -j K`
# for K = the cores, up to 8. Files are in the page cache for every run.
#   bench/compare.sh [BUILD_DIR] [COUNT]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
count=${2:-3000}
command -v file >/dev/null || { echo "needs the 'file' package"; exit 1; }
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DSORN_BUILD_BENCHMARKS=ON -DSORN_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target sorn sorn_read_floor -j"$(nproc)" >/dev/null

# The corpus lives in memory where it can (tmpfs), so that nothing evicts
# it from the page cache between runs.
base=/tmp
[ -d /dev/shm ] && [ -w /dev/shm ] && base=/dev/shm
corpus=$(mktemp -d "$base/sorn-corpus.XXXXXX")
list="$corpus.list"
trap 'rm -rf "$corpus" "$corpus".*' EXIT
mapfile -t samples < <(cd "$root" && git ls-files tests/samples | grep -v -e MANIFEST.tsv -e README.md |
                       while read -r f; do [ -f "$f" ] && echo "$root/$f"; done)
i=0
while [ "$i" -lt "$count" ]; do
  for s in "${samples[@]}"; do
    [ "$i" -ge "$count" ] && break
    name="$corpus/$(printf '%05d' "$i")-$(basename "$s")"
    cp "$s" "$name" 2>/dev/null || continue
    printf '%d' "$i" >> "$name"
    i=$((i + 1))
  done
done
find "$corpus" -type f | sort > "$list"
cat $(cat "$list") > /dev/null  # into the page cache

cores=$(nproc)
k=$(( cores < 8 ? cores : 8 ))
sorn="$build/bin/sorn"
floor="$build/bin/sorn_read_floor"
split -n "l/$k" -d -a 2 "$list" "$corpus.part."
rounds=${ROUNDS:-9}

# Seconds that "$@" takes, with its output thrown away.
seconds() {
  local t0=$EPOCHREALTIME
  "$@" > /dev/null
  local t1=$EPOCHREALTIME
  echo "$t0 $t1" | awk '{printf "%.6f\n", $2 - $1}'
}
# The same corpus in K parts, one sorn -j 1 per part, all at once: how far
# the machine itself lets K independent identifiers go.
parts() {
  local p
  for p in "$corpus".part.*; do "$sorn" --brief -q -j 1 -f "$p" > /dev/null & done
  wait
}
median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# sorn -j 1, sorn -j K and the K parts in turn, ROUNDS times: the speed-up
# is the median of the ratios of runs made next to each other, which the
# machine's drift moves least.
: > "$corpus.t1"; : > "$corpus.tk"; : > "$corpus.tp"; : > "$corpus.r"
"$sorn" --brief -q -j 1 -f "$list" > /dev/null  # warm-up
for _ in $(seq "$rounds"); do
  a=$(seconds "$sorn" --brief -q -j 1 -f "$list")
  b=$(seconds "$sorn" --brief -q -j "$k" -f "$list")
  c=$(seconds parts)
  echo "$a" >> "$corpus.t1"; echo "$b" >> "$corpus.tk"; echo "$c" >> "$corpus.tp"
  echo "$a $b" | awk '{print $1 / $2}' >> "$corpus.r"
done
t_sorn=$(median < "$corpus.t1")
t_sornk=$(median < "$corpus.tk")
t_parts=$(median < "$corpus.tp")
speedup=$(median < "$corpus.r")
t_file=$(for _ in 1 2 3; do seconds xargs -a "$list" -d '\n' file --brief; done | sort -g | head -1)
floor_out=$("$floor" "$list")
t_floor=$(for _ in 1 2 3 4 5; do "$floor" "$list" | awk '{print $(NF-1)}'; done | median)
t_look=$(for _ in 1 2 3 4 5; do "$floor" --look "$list" | awk '{print $(NF-1)}'; done | median)
echo "corpus: $count files from $(printf '%s\n' "${samples[@]}" | wc -l) samples in $base; floor: $floor_out"
awk -v s="$t_sorn" -v sk="$t_sornk" -v sp="$t_parts" -v r="$speedup" -v f="$t_file" -v fl="$t_floor" \
    -v lk="$t_look" -v k="$k" -v n="$count" -v rounds="$rounds" 'BEGIN {
  printf "sorn --brief -j 1              %8.3f s  %7.1f us/file  (median of %d)\n", s, s / n * 1e6, rounds
  printf "sorn --brief -j %d              %8.3f s  %7.1f us/file\n", k, sk, sk / n * 1e6
  printf "%d x sorn -j 1 on %d parts      %8.3f s\n", k, k, sp
  printf "file --brief                   %8.3f s  %7.1f us/file  (best of 3)\n", f, f / n * 1e6
  printf "floor (reads only)             %8.3f s  %7.1f us/file  (median of 5)\n", fl, fl / n * 1e6
  printf "floor, each name looked at     %8.3f s  %7.1f us/file\n", lk, lk / n * 1e6
  printf "file / sorn -j 1               %8.1fx\n", f / s
  printf "sorn -j 1 / floor              %8.2fx  (%.2fx the floor that looks at names)\n", s / fl, s / lk
  printf "speed-up of -j %d               %8.2fx  (%.2f x K; median of paired runs)\n", k, r, r / k
  printf "speed-up of %d parts at once    %8.2fx  (%.2f x K: what the machine allows)\n", k, s / sp, s / sp / k
}'
