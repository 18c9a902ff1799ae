#!/usr/bin/env bash
# sorn.exe under Wine against the Linux sorn of the same sources:
#   sorn_exe_test.sh WINE SORN_EXE LINUX_SORN SAMPLES READER
# READER is "libarchive" when sorn.exe is built with it (scripts/build-mingw-deps),
# "zlib" when with zlib alone.
# 1. --json over every committed sample, named in a list and found by a walk,
#    byte for byte the same (in a walk the separators of "file" aside);
# 2. -z: decompressed as on Linux (the samples, and gzip streams made here:
#    members one after another, bytes after the last, cut short, damaged,
#    past the 10 MiB taken); with libarchive every format and -Z's members
#    as on Linux, with zlib alone the other formats reported as such by name;
# 3. a table of Windows names, each answering, or failing with one clear
#    line, as a Windows user expects.
set -uo pipefail
wine=$1
exe=$(realpath "$2") linux=$(realpath "$3") samples=$(realpath "$4") reader=$5
work=$(mktemp -d "${TMPDIR:-/tmp}/sorn-exe.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}
# sorn.exe with its standard output and error in files, under a time limit
# (a loop that is followed, or a device that is read, would never end).
win() {
  (cd "$work/names" && timeout 120 "$wine" "$exe" "$@" >"$work/out" 2>"$work/err")
}

# --- 1. the same records as on Linux -------------------------------------------
(cd "$samples" && find . -type f | LC_ALL=C sort | sed 's|^\./||') >"$work/list"
(cd "$samples" && "$linux" --json -f "$work/list") >"$work/linux.json"
(cd "$samples" && timeout 600 "$wine" "$exe" --json -j 4 -f "$work/list") >"$work/win.json"
if [ "$(wc -l <"$work/linux.json")" != "$(wc -l <"$work/list")" ]; then
  fail "Linux sorn gave $(wc -l <"$work/linux.json") records for $(wc -l <"$work/list") files"
elif ! cmp -s "$work/linux.json" "$work/win.json"; then
  fail "--json over $(wc -l <"$work/list") samples differs from Linux:"
  diff "$work/linux.json" "$work/win.json" | head -20
fi
(cd "$samples" && "$linux" --json -r .) >"$work/linux-walk.json"
(cd "$samples" && timeout 600 "$wine" "$exe" --json -r .) |
  perl -pe 's/^(\{"file":")([^"]*)/my ($k, $v) = ($1, $2); $v =~ s#\\\\#\/#g; $k . $v/e' \
    >"$work/win-walk.json"
if ! cmp -s "$work/linux-walk.json" "$work/win-walk.json"; then
  fail "--json -r over the samples differs from Linux:"
  diff "$work/linux-walk.json" "$work/win-walk.json" | head -20
fi
echo "samples: $(wc -l <"$work/list") files, --json alike in a list and in a walk"

# --- 2. -z --------------------------------------------------------------------------
(cd "$samples" && "$linux" -z --json -f "$work/list") >"$work/linux-z.json"
(cd "$samples" && timeout 600 "$wine" "$exe" -z --json -j 4 -f "$work/list") 2>/dev/null \
  >"$work/win-z.json"
# With zlib alone a record may differ only where Linux decompressed a format
# other than gzip.
not_decoded='"inner":\{"status":"error","detail":"-z: this build of sorn cannot decompress (bzip2|xz|lzma|zstd|lz4|compress) \(built with zlib only\)"\}'
[ "$reader" = zlib ] || not_decoded='^$'
paste -d '\n' "$work/linux-z.json" "$work/win-z.json" | paste - - | while IFS=$'\t' read -r l w; do
  if [ "$l" != "$w" ] && ! grep -qE "$not_decoded" <<<"$w"; then
    echo "-z: sorn.exe differs from Linux: $(head -c 300 <<<"$w")"
  fi
done >"$work/z-differences"
if [ -s "$work/z-differences" ] || [ ! -s "$work/win-z.json" ]; then
  fail "-z --json over the samples:"
  head -5 "$work/z-differences"
fi
if [ "$reader" = libarchive ]; then
  (cd "$samples" && "$linux" -Z --json -f "$work/list") 2>"$work/linux-Z.err" >"$work/linux-Z.json"
  (cd "$samples" && timeout 600 "$wine" "$exe" -Z --json -j 4 -f "$work/list") 2>"$work/win-Z.err" \
    >"$work/win-Z.json"
  if ! cmp -s "$work/linux-Z.json" "$work/win-Z.json" || ! cmp -s "$work/linux-Z.err" "$work/win-Z.err"; then
    fail "-Z --json over the samples differs from Linux:"
    diff "$work/linux-Z.json" "$work/win-Z.json" | cut -c 1-400 | head -10
    diff "$work/linux-Z.err" "$work/win-Z.err" | head -10
  fi
  echo "-Z: $(wc -l <"$work/win-Z.json") records as on Linux"
fi
# gzip streams of every shape that the decompressor must take apart as the
# Linux build's does.
z="$work/gz"
mkdir -p "$z"
head -c 300000 "$samples/documents/sample.pdf" >"$z/plain"
while [ "$(stat -c %s "$z/plain")" -lt 300000 ]; do cat "$z/plain" "$z/plain" >"$z/more"; mv "$z/more" "$z/plain"; done
head -c 300000 "$z/plain" >"$z/more" && mv "$z/more" "$z/plain"
gzip -9 -n -c "$z/plain" >"$z/whole.gz"
size=$(stat -c %s "$z/whole.gz")
printf 'two members\n' | gzip -n -c >"$z/second.gz"
cat "$z/whole.gz" "$z/second.gz" >"$z/members.gz"
{ cat "$z/second.gz"; printf 'not gzip after the end'; } >"$z/trailing.gz"
head -c $((size / 2)) "$z/whole.gz" >"$z/cut-inside.gz"
head -c $((size - 4)) "$z/whole.gz" >"$z/cut-trailer.gz"
{ head -c $((size / 2)) "$z/whole.gz"; printf '\377\377\377\377\377\377\377\377'; tail -c +$((size / 2 + 9)) "$z/whole.gz"; } >"$z/damaged.gz"
{ printf '\037\213\010\040'; tail -c +5 "$z/second.gz"; } >"$z/reserved-flag.gz"
{ printf '\037\213\010\034\0\0\0\0\0\003\005\0abcdename\0a comment\0'; tail -c +11 "$z/second.gz"; } >"$z/fields.gz"
head -c 11000000 /dev/zero | gzip -1 -n -c >"$z/past-limit.gz"
# The same faults in the first block of output, which fail the whole.
small=$(stat -c %s "$z/second.gz")
head -c $((small - 9)) "$z/second.gz" >"$z/small-cut-inside.gz"
head -c $((small - 4)) "$z/second.gz" >"$z/small-cut-trailer.gz"
head -c 10 "$z/second.gz" >"$z/small-header-only.gz"
{ head -c 12 "$z/second.gz"; printf '\377\377\377\377'; tail -c +17 "$z/second.gz"; } >"$z/small-damaged.gz"
{ head -c 10 "$z/second.gz"; printf '\377\377\377\377'; } >"$z/small-not-deflate.gz"
gzip -n -c </dev/null >"$z/empty-member.gz"
(cd "$z" && find . -name "*.gz" | sed "s|^\./||" | LC_ALL=C sort) >"$work/gz-list"
(cd "$z" && "$linux" -z --json -f "$work/gz-list") >"$work/linux-gz.json"
(cd "$z" && timeout 300 "$wine" "$exe" -z --json -f "$work/gz-list") 2>/dev/null >"$work/win-gz.json"
if ! cmp -s "$work/linux-gz.json" "$work/win-gz.json"; then
  fail "-z --json over gzip streams made here differs from Linux:"
  diff "$work/linux-gz.json" "$work/win-gz.json" | cut -c 1-400 | head -10
fi
echo "-z: the samples and $(wc -l <"$work/gz-list") gzip streams as on Linux ($reader)"

# --- 3. Windows names ------------------------------------------------------------
pdf="$samples/documents/sample.pdf"
mkdir -p "$work/names/d"
long=$(printf 'f%.0s' $(seq 1 100))
mkdir -p "$work/names/$long/$long"
for name in "d/Ωμέγα.pdf" "d/日本語.pdf" "d/📄.pdf" "d/CON" "d/nul.txt" "d/trail." "d/space " \
  "$long/$long/$long.pdf"; do
  cp "$pdf" "$work/names/$name"
done
ln -s .. "$work/names/d/loop"        # a folder that holds its parent: a loop
ln -s . "$work/names/d/self"

# The answer for the PDF, as the Linux sorn gives it.
pdf_line=$("$linux" -b "$pdf")
# What -z and -Z say of themselves: nothing with libarchive.
if [ "$reader" = zlib ]; then
  reader_cases='-z with zlib only|-z;d\📄.pdf|0|2>sorn: warning: -z: this build of sorn decompresses gzip only (it is built with zlib, without libarchive): bzip2, xz, lzma, zstd, lz4 and compress data is identified as it stands
-Z without libarchive|-Z;d\📄.pdf|0|2>sorn: warning: -Z: this build of sorn cannot read archives (it is built without libarchive): archives are identified as they stand'
else
  reader_cases='-z with libarchive|-z;d\📄.pdf|0|2>
-Z with libarchive|-Z;d\📄.pdf|0|2>'
fi
# Each case: what it is | the arguments (split on ";") | exit status | the
# one line expected on standard output, or on standard error with "2>".
while IFS='|' read -r what args status expected; do
  [ -z "$what" ] && continue
  IFS=';' read -r -a argv <<<"$args"
  win "${argv[@]}"
  rc=$?
  if [[ $expected == "2>"* ]]; then
    got=$(cat "$work/err") expected=${expected#2>}
  else
    got=$(cat "$work/out")
  fi
  if [ "$rc" != "$status" ] || [ "$got" != "$expected" ]; then
    fail "$what: sorn.exe ${argv[*]}: exit $rc, got [$got] want [$expected] (exit $status); stderr: $(head -c 300 "$work/err")"
  fi
done <<EOF
Greek letters|d\\Ωμέγα.pdf|0|d\\Ωμέγα.pdf: $pdf_line
CJK letters, with /|d/日本語.pdf|0|d/日本語.pdf: $pdf_line
an emoji|d\\📄.pdf|0|d\\📄.pdf: $pdf_line
a missing emoji name|d\\🚫.pdf|1|2>sorn: d\\🚫.pdf: File not found
a path of 300 characters and more|$long\\$long\\$long.pdf|0|$long\\$long\\$long.pdf: $pdf_line
a reserved name with no file: the device|NUL|0|NUL: character special
a reserved name with an extension|con.txt|0|con.txt: character special
the device read when asked|--special-files;NUL|0|NUL: empty
a file named CON|d\\CON|0|d\\CON: $pdf_line
a file named nul.txt|d\\nul.txt|0|d\\nul.txt: $pdf_line
a trailing dot|d\\trail.|0|d\\trail.: $pdf_line
a trailing space|d\\space |0|d\\space : $pdf_line
a folder named without -r|d|0|d: folder
$reader_cases
sorn serve|serve|2|2>sorn: serve: this build of sorn has no HTTP server (Linux builds have it)
EOF

# A name in JSON: its UTF-8 bytes, the backslash escaped as JSON has it.
win --json 'd\📄.pdf'
if ! grep -q '^{"file":"d\\\\📄.pdf","status":"identified"' "$work/out"; then
  fail "an emoji in JSON: $(cat "$work/out" "$work/err")"
fi

# The walk of the whole folder ends, names every file once and meets the
# loops without following them.
win -r d
rc=$?
# (d\loop leads to the folder above d, whose long names are met once.)
if [ "$rc" != 0 ] || [ "$(grep -c "$pdf_line" "$work/out")" != 8 ] ||
  ! grep -qx 'd\\loop\\d: folder already walked, not walked again' "$work/out" ||
  ! grep -qx 'd\\self: folder already walked, not walked again' "$work/out"; then
  fail "walk of d: exit $rc"
  cat "$work/out" "$work/err"
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "names: every case as expected"
