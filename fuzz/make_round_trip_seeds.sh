#!/usr/bin/env bash
# Writes the seed corpus of fuzz_dump_build: packs that sorn-pack build
# wrote from the defs_text seeds that build, the pack reader's seeds (packs
# made elsewhere, some damaged), and damaged packs that dump must write as
# raw blocks and header counts. Deterministic.
#   fuzz/make_round_trip_seeds.sh build-dir/bin/sorn-pack
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tool=$1
out="$here/corpus/dump_build"
mkdir -p "$out"
for src in "$here"/corpus/defs_text/*.toml; do
  name=$(basename "$src" .toml)
  "$tool" build "$src" -o "$out/built_$name" 2>/dev/null || rm -f "$out/built_$name"
done
for f in "$here"/corpus/pack_parse/*; do cp "$f" "$out/elsewhere_$(basename "$f")"; done
python3 - "$out" <<'PY'
import os, struct, sys
out = sys.argv[1]
def chunk(cid, payload): return cid + struct.pack("<i", len(payload)) + payload
def field(tag, value, n=None): return tag + struct.pack("<h", len(value) if n is None else n) + value
def pack(area, count):
    return (b"RIFF" + struct.pack("<i", 24 + len(area)) + b"SORN" + b"NDEF" + struct.pack("<ii", 4, count)
            + b"DEFS" + struct.pack("<i", len(area)) + area)
patt = chunk(b"PATT", b"\0\0" + struct.pack("<hh", 0, 2) + b"AB")
seeds = {
    # A pattern record cut short, a string block with a negative length, a
    # three-byte FNUM, a lower-case string, fields in odd order, repeated.
    "damaged_blocks": pack(chunk(b"DEF ",
        chunk(b"INFO", field(b"EXT ", b"e") + field(b"FNUM", b"\1\2\3") + field(b"TYPE", b"one")
              + field(b"TYPE", b"two") + field(b"MIME", b"")) +
        chunk(b"DATA", chunk(b"PATT", b"\0\0" + struct.pack("<hh", 5, 9) + b"xy") +
              chunk(b"STRN", b"\0\0" + struct.pack("<i", 3) + b"abc" + struct.pack("<i", -7)))), 1),
    # Junk chunks, a pad byte, a field whose length runs past its payload,
    # a field of "negative" length, binary text in the type.
    "junk_and_pad": pack(chunk(b"DEF ",
        chunk(b"JUNK", b"123") + chunk(b"DATA", patt + b"\0") +
        chunk(b"INFO", field(b"TYPE", b"\x00\x81\xff\xa0 bin") + field(b"REM ", b"", -2)
              + b"EXT " + struct.pack("<h", 40) + b"short")) + chunk(b"DEF ", chunk(b"DATA", patt)), 7),
    "no_definitions_read": pack(b"DEF", 3),
    "not_a_pack": b"RIFX\0\0\0\0SORN",
}
for name, data in seeds.items():
    with open(os.path.join(out, name), "wb") as f: f.write(data)
PY
