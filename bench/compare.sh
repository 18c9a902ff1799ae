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

corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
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
list="$corpus.list"
find "$corpus" -type f | sort > "$list"
cat $(cat "$list") > /dev/null  # into the page cache

now() { date +%s.%N; }
run() {  # label command...: best of three
  local best=""
  for _ in 1 2 3; do
    local t0 t1
    t0=$(now)
    "$@" > /dev/null
    t1=$(now)
    best=$(echo "$t0 $t1 $best" | awk '{d=$2-$1; if ($3=="" || d<$3) print d; else print $3}')
  done
  echo "$best"
}
cores=$(nproc)
k=$(( cores < 8 ? cores : 8 ))
sorn="$build/bin/sorn"
t_sorn=$(run "$sorn" --brief -q -j 1 -f "$list")
t_sornk=$(run "$sorn" --brief -q -j "$k" -f "$list")
t_file=$(run xargs -a "$list" -d '\n' file --brief)
floor_out=$("$build/bin/sorn_read_floor" "$list")
t_floor=$(echo "$floor_out" | awk '{print $(NF-1)}')
echo "corpus: $count files from $(printf '%s\n' "${samples[@]}" | wc -l) samples; $floor_out"
awk -v s="$t_sorn" -v sk="$t_sornk" -v f="$t_file" -v fl="$t_floor" -v k="$k" -v n="$count" 'BEGIN {
  printf "sorn --brief -j 1   %8.3f s  %7.1f us/file\n", s, s / n * 1e6
  printf "sorn --brief -j %d   %8.3f s  %7.1f us/file\n", k, sk, sk / n * 1e6
  printf "file --brief        %8.3f s  %7.1f us/file\n", f, f / n * 1e6
  printf "floor (reads only)  %8.3f s  %7.1f us/file\n", fl, fl / n * 1e6
  printf "file / sorn -j 1    %8.1fx\n", f / s
  printf "sorn -j 1 / floor   %8.1fx\n", s / fl
  printf "speed-up of -j %d    %8.1fx  (%.2f x K)\n", k, s / sk, s / sk / k
}'
