#!/usr/bin/env bash
# scripts/eval-accuracy over a corpus of seven labelled files, some labelled
# wrongly on purpose, with a stand-in for file(1) that always answers
# image/png: the figures, the per-format recall and precision and the
# confusions must come out as counted by hand, and bad corpora must fail
# with a message naming the problem.
#   eval_accuracy_test.sh SOURCE_DIR SORN
set -euo pipefail
src=$1 sorn=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
corpus=$work/corpus
mkdir -p "$corpus/f"
s=$src/tests/samples
cp "$s/images/png.png" "$corpus/f/png.png"
cp "$s/images/jfif.jpg" "$corpus/f/jfif.jpg"
cp "$s/archives/sample.zip" "$corpus/f/sample.zip"
cp "$s/documents/sample.pdf" "$corpus/f/report.docx"   # a PDF labelled DOCX
cp "$s/images/gif89.gif" "$corpus/f/anim.png"          # a GIF labelled PNG
printf 'zzzz\n' >"$corpus/f/note.txt"                  # plain text: the text layer's
printf '\001\002\003\000\377' >"$corpus/f/blob.bin"      # bytes nothing names
{
  printf 'file\tformat\tkind\text\tids\tmimes\tmade\n'
  printf 'f/png.png\tpng\tbinary\tPNG\tpng\timage/png\tt\n'
  printf 'f/jfif.jpg\tjpeg\tbinary\tJPG\tjpeg jpeg-*\timage/jpeg\tt\n'
  printf 'f/sample.zip\tzip\tbinary\tZIP\tzip\tapplication/zip\tt\n'
  printf 'f/report.docx\tdocx\tbinary\tDOCX\tdocx\tapplication/vnd.openxmlformats-officedocument.wordprocessingml.document\tt\n'
  printf 'f/anim.png\tpng\tbinary\tPNG\tpng\timage/png\tt\n'
  printf 'f/note.txt\tplain\ttext\tTXT\ttext-ascii\ttext/plain\tt\n'
  printf 'f/blob.bin\tblob\tbinary\tBIN\tblob\tapplication/x-blob\tt\n'
} >"$corpus/labels.tsv"
cat >"$work/file" <<'EOF'
#!/bin/sh
# Stands in for file --mime-type -b -- NAME...: image/png for every name.
case "$1" in --version) echo "file-stand-in"; exit 0 ;; esac
shift 3
for n in "$@"; do echo image/png; done
EOF
chmod +x "$work/file"

fail=0
expect() {  # expect TEXT: the report holds the line TEXT
  if ! grep -qxF -- "$1" "$work/report"; then
    echo "missing from the report: $1"
    fail=1
  fi
}
"$src/scripts/eval-accuracy" "$corpus" --sorn "$sorn" --file "$work/file" --markdown --tsv "$work/rows.tsv" \
  --defs "$src/defs" >"$work/report"
# 4 of 7 by format (the PDF, the GIF and the unknown bytes miss; the text
# layer's rank 1 counts like the pack's), by extension and by MIME; file's
# stand-in fits the two PNG-labelled files.
expect "| all files | 7 | 57.1% | 57.1% | 57.1% | 28.6% |"
expect "| binary formats | 6 | 50.0% | 50.0% | 50.0% | 33.3% |"
expect "| text formats | 1 | 100.0% | 100.0% | 100.0% | 0.0% |"
# png: one of its two files found (recall 50%); the one file called png is
# one (precision 100%). docx: none found, none predicted.
expect "| png | binary | 2 | 50.0% | 100.0% | 50.0% | 50.0% | 100.0% |"
expect "| docx | binary | 1 | 0.0% | - | 0.0% | 0.0% | 0.0% |"
expect "| docx | pdf-1-7 | 1 |"
expect "| png | gif89a | 1 |"
expect "| blob | (unknown) | 1 |"
# PUIDs: the six files of formats with PUIDs (the text layer's plain text
# among them, not the unknown bytes); the GIF and the PDF name another
# format's.
expect "PRONOM identifiers: of the 6 files whose labelled format has PUIDs, rank 1 names the format's PUIDs for 66.7%."
expect "| plain | 1 | 100.0% |"
expect "| docx | 1 | 0.0% |"
expect "| png | 2 | 50.0% |"
expect "| zip | 1 | 100.0% |"
[ "$(wc -l <"$work/rows.tsv")" -eq 8 ] || { echo "rows.tsv: $(wc -l <"$work/rows.tsv") lines, 8 wanted"; fail=1; }

# A label that also accepts plain text for a format of its own takes no
# PUIDs from the plain text: the note labelled "prose" is not counted, the
# one labelled plain text is.
prose=$work/prose
mkdir -p "$prose/f"
cp "$corpus/f/note.txt" "$prose/f/a.txt"
cp "$corpus/f/note.txt" "$prose/f/b.txt"
{
  printf 'file\tformat\tkind\text\tids\tmimes\tmade\n'
  printf 'f/a.txt\tprose\ttext\tTXT\ttext-prose text-ascii\ttext/plain\tt\n'
  printf 'f/b.txt\tplain\ttext\tTXT\ttext-ascii\ttext/plain\tt\n'
} >"$prose/labels.tsv"
"$src/scripts/eval-accuracy" "$prose" --sorn "$sorn" --no-file --defs "$src/defs" >"$work/prose-report"
grep -qF "PRONOM identifiers: of the 1 files whose labelled format has PUIDs" "$work/prose-report" ||
  { echo "prose: $(grep PRONOM "$work/prose-report")"; fail=1; }

# Bad corpora: no labels, a listed file missing, a header not as made.
check_error() {  # check_error MESSAGE-PART CORPUS
  local err
  if err=$("$src/scripts/eval-accuracy" "$2" --sorn "$sorn" --no-file 2>&1 >/dev/null); then
    echo "eval-accuracy accepted $2"
    fail=1
  elif [[ "$err" != *"$1"* ]]; then
    echo "eval-accuracy on $2 said \"$err\", not \"$1\""
    fail=1
  fi
}
mkdir -p "$work/empty"
check_error "no labels.tsv" "$work/empty"
rm "$corpus/f/blob.bin"
check_error "listed in labels.tsv but missing" "$corpus"
printf 'name\tformat\n' >"$work/empty/labels.tsv"
check_error "the header is not" "$work/empty"

if [ "$fail" -ne 0 ]; then
  echo "--- report:"
  cat "$work/report"
  exit 1
fi
echo "eval-accuracy: figures, per-format rows, confusions and errors as expected"
