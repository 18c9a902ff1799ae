#!/usr/bin/env bash
# Whole-process comparison of sorn with `file` and with the floors that
# reading alone costs, on one corpus, files in the page cache for every run.
#
#   bench/compare.sh [BUILD_DIR] [COUNT]
#       the small-file corpus: COUNT files (default 3000) made from the
#       committed samples, each copied with a distinct tail;
#   bench/compare.sh --real CORPUS_DIR [BUILD_DIR]
#       the realistic corpus that bench/make-corpus made in CORPUS_DIR
#       (made there first when the folder does not exist), copied to memory.
#
# Printed from one run: `sorn --brief -j 1`; `sorn --brief -j K` and K
# independent `sorn -j 1` over K parts of the list at once (K = the cores, up
# to 8: what the machine itself allows); `file --brief`; the floor that reads
# exactly what sorn must read (the head, the contents where a string test
# needs them), also looking at each name first as sorn does; the floor that
# reads every file whole (up to 10 MiB, or its two 5 MiB slices), its
# reading loop alone and its whole process (timed in the rounds of sorn, as
# sorn is); and the bytes of contents that the string tests search. The
# floors' loops leave out what sorn's runs hold: the start of a process,
# the built-in pack, the index, the first touch of a 10 MiB buffer.
#
# Environment: ROUNDS (default 9) rounds of the sorn runs; SORN, a sorn
# binary to time instead of BUILD_DIR's (another revision's); PACK, a pack
# that sorn and the floors use instead of the built-in one (the same pack
# when revisions are compared).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
real=""
if [ "${1:-}" = "--real" ]; then
  real=${2:?"--real needs the corpus folder"}
  shift 2
fi
build=${1:-$root/build-bench}
count=${2:-3000}
command -v file >/dev/null || { echo "needs the 'file' package"; exit 1; }
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DSORN_BUILD_BENCHMARKS=ON -DSORN_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target sorn sorn_read_floor -j"$(nproc)" >/dev/null
sorn=${SORN:-$build/bin/sorn}
floor="$build/bin/sorn_read_floor"
pack_args=()
[ -n "${PACK:-}" ] && pack_args=(--pack "$PACK")

# The corpus lives in memory where it can (tmpfs), so that nothing evicts
# it from the page cache between runs.
base=/tmp
[ -d /dev/shm ] && [ -w /dev/shm ] && base=/dev/shm
corpus=$(mktemp -d "$base/sorn-corpus.XXXXXX")
list="$corpus.list"
trap 'rm -rf "$corpus" "$corpus".*' EXIT
if [ -n "$real" ]; then
  [ -d "$real" ] || "$root/bench/make-corpus" "$real"
  cp -r "$real"/. "$corpus"/
  what="the realistic corpus ($real)"
else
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
  what="$count files from ${#samples[@]} samples"
fi
find "$corpus" -type f | sort > "$list"
files=$(wc -l < "$list")
bytes=$(xargs -a "$list" -d '\n' stat -c %s | awk '{s += $1} END {print s}')
tr '\n' '\0' < "$list" | xargs -0 cat > /dev/null  # into the page cache

cores=$(nproc)
k=$(( cores < 8 ? cores : 8 ))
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
  for p in "$corpus".part.*; do "$sorn" "${pack_args[@]}" --brief -q -j 1 -f "$p" > /dev/null & done
  wait
}
median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# sorn -j 1, sorn -j K and the K parts in turn, ROUNDS times: the speed-up
# is the median of the ratios of runs made next to each other, which the
# machine's drift moves least.
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
: > "$corpus.t1"; : > "$corpus.tk"; : > "$corpus.tp"; : > "$corpus.r"; : > "$corpus.rp"
"$sorn" "${pack_args[@]}" --brief -q -j 1 -f "$list" > /dev/null  # warm-up
# The plain reader of every file whole runs in the same rounds, timed as
# sorn is (its whole process), so that their ratio is one of runs made next
# to each other too.
: > "$corpus.tw"; : > "$corpus.rw"
for _ in $(seq "$rounds"); do
  a=$(seconds "$sorn" "${pack_args[@]}" --brief -q -j 1 -f "$list")
  b=$(seconds "$sorn" "${pack_args[@]}" --brief -q -j "$k" -f "$list")
  c=$(seconds parts)
  w=$(seconds "$floor" --whole "$list")
  echo "$a" >> "$corpus.t1"; echo "$b" >> "$corpus.tk"; echo "$c" >> "$corpus.tp"
  echo "$w" >> "$corpus.tw"
  echo "$a $b" | awk '{print $1 / $2}' >> "$corpus.r"
  echo "$c $b" | awk '{print $1 / $2}' >> "$corpus.rp"
  echo "$a $w" | awk '{print $1 / $2}' >> "$corpus.rw"
done
t_sorn=$(median < "$corpus.t1")
t_sornk=$(median < "$corpus.tk")
t_parts=$(median < "$corpus.tp")
speedup=$(median < "$corpus.r")
vs_parts=$(median < "$corpus.rp")
t_file=$(for _ in 1 2 3; do seconds xargs -a "$list" -d '\n' file --brief; done | sort -g | head -1)
floor_out=$("$floor" "${pack_args[@]}" "$list")
t_floor=$(for _ in 1 2 3 4 5; do "$floor" "${pack_args[@]}" "$list" | awk '{print $(NF-1)}'; done | median)
t_look=$(for _ in 1 2 3 4 5; do "$floor" --look "${pack_args[@]}" "$list" | awk '{print $(NF-1)}'; done | median)
t_whole=$(for _ in 1 2 3 4 5; do "$floor" --whole "${pack_args[@]}" "$list" | awk '{print $(NF-1)}'; done | median)
t_whole_p=$(median < "$corpus.tw")
vs_whole=$(median < "$corpus.rw")
whole_bytes=$("$floor" --whole "${pack_args[@]}" "$list" | sed -n 's/.*read again for their contents, \([0-9]*\) bytes read.*/\1/p')
echo "corpus: $what, $files files, $bytes bytes, in $base"
echo "sorn: $sorn${PACK:+ --pack $PACK}"
echo "floor: $floor_out"
echo "load average before the runs: $load_before (1, 5, 15 min); $(nproc) cores"
awk -v s="$t_sorn" -v sk="$t_sornk" -v sp="$t_parts" -v r="$speedup" -v vp="$vs_parts" -v f="$t_file" \
    -v fl="$t_floor" -v lk="$t_look" -v wh="$t_whole" -v whp="$t_whole_p" -v vw="$vs_whole" \
    -v wb="$whole_bytes" \
    -v k="$k" -v n="$files" \
    -v rounds="$rounds" 'BEGIN {
  printf "sorn --brief -j 1              %8.3f s  %7.1f us/file  (median of %d)\n", s, s / n * 1e6, rounds
  printf "sorn --brief -j %d              %8.3f s  %7.1f us/file\n", k, sk, sk / n * 1e6
  printf "%d x sorn -j 1 on %d parts      %8.3f s\n", k, k, sp
  printf "file --brief                   %8.3f s  %7.1f us/file  (best of 3)\n", f, f / n * 1e6
  printf "floor (reads only)             %8.3f s  %7.1f us/file  (median of 5)\n", fl, fl / n * 1e6
  printf "floor, each name looked at     %8.3f s  %7.1f us/file\n", lk, lk / n * 1e6
  printf "floor, every file read whole   %8.3f s  %7.1f us/file  (%d bytes; its reading loop, median of 5)\n", wh, wh / n * 1e6, wb
  printf "  ... its whole process          %8.3f s  %7.1f us/file  (median of %d, in the rounds of sorn)\n", whp, whp / n * 1e6, rounds
  printf "file / sorn -j 1               %8.1fx\n", f / s
  printf "sorn -j 1 / floor              %8.2fx  (%.2fx the floor that looks at names)\n", s / fl, s / lk
  printf "sorn -j 1 / whole-file floor   %8.2fx  (%.2fx its whole process; median of paired runs)\n", s / wh, vw
  printf "speed-up of -j %d               %8.2fx  (%.2f x K; median of paired runs)\n", k, r, r / k
  printf "speed-up of %d parts at once    %8.2fx  (%.2f x K: what the machine allows)\n", k, s / sp, s / sp / k
  printf "-j %d against the %d parts       %8.2fx  (median of paired runs)\n", k, k, vp
}'
