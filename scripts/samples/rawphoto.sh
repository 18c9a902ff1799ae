#!/usr/bin/env bash
# Camera raw samples: one small file per format of defs/rawphoto.toml.
# Called by scripts/make-samples with SAMPLES_OUT set to tests/samples/rawphoto.
#
# No packaged tool writes camera raw files (the raw tools in Debian only read
# them), so every sample is built by python3 from the format's published
# layout: a few pixels of 12-bit "sensor data" in the container the maker
# uses, with the tags and blocks that identify it. The bytes depend on
# nothing but this script, so regenerating leaves the files as they were.
set -euo pipefail
out=${SAMPLES_OUT:?SAMPLES_OUT must name the output folder}
export SOURCE_DATE_EPOCH=946684800 TZ=UTC LC_ALL=C

rm -f "$out"/*
cd "$out"
printf 'file\text\tformat\toutranks\tmade\n' >MANIFEST.tsv

python3 - <<'PY'
import struct

made = "python3 from the %s layout (no packaged writer)"
rows = []
def add(name, data, ext, fmt, layout, outranks="-"):
    open(name, "wb").write(data)
    rows.append((name, ext, fmt, outranks, made % layout))

# A 4x4 Bayer mosaic of 16-bit words holding 12-bit values.
def mosaic(bo):
    return b"".join(struct.pack(bo + "H", (x * 700 + y * 300 + 100) & 0xFFF)
                    for y in range(4) for x in range(4))

# Writes a TIFF whose first directory holds the given entries plus a 4x4
# 16-bit CFA image. Entries: (tag, type, value); ASCII values are bytes,
# others a list of numbers. `magic` replaces 42 for the TIFF relatives;
# `head` is the header (byte order, magic, IFD offset, extra bytes) when the
# format needs more than 8 bytes.
TYPES = {1: "B", 2: "B", 3: "H", 4: "I", 7: "B", 10: "i"}
def tiff(bo, entries, magic=42, head=None, ifd_at=8):
    order = b"II" if bo == "<" else b"MM"
    if head is None:
        head = order + struct.pack(bo + "HI", magic, ifd_at)
    head = head.ljust(ifd_at, b"\0")
    pix = mosaic(bo)
    base = [(254, 4, [0]), (256, 4, [4]), (257, 4, [4]), (258, 3, [16]),
            (259, 3, [1]), (262, 3, [32803]), (273, 4, [0]), (277, 3, [1]),
            (278, 4, [4]), (279, 4, [len(pix)]), (33421, 3, [2, 2]),
            (33422, 1, [0, 1, 1, 2])]
    ents = sorted(base + entries, key=lambda e: e[0])
    n = len(ents)
    data_at = ifd_at + 2 + n * 12 + 4
    blobs = b""
    recs = []
    for tag, typ, val in ents:
        if typ == 2 or typ == 7:
            raw = val
            count = len(raw)
        else:
            raw = b"".join(struct.pack(bo + TYPES[typ], v) for v in val)
            count = len(val) // 2 if typ == 10 else len(val)
        if len(raw) <= 4:
            field = raw.ljust(4, b"\0")
        else:
            field = struct.pack(bo + "I", data_at + len(blobs))
            blobs += raw + (b"\0" if len(raw) % 2 else b"")
        recs.append((tag, typ, count, field))
    pix_at = data_at + len(blobs)
    ifd = struct.pack(bo + "H", n)
    for tag, typ, count, field in recs:
        if tag == 273:
            field = struct.pack(bo + "I", pix_at)
        ifd += struct.pack(bo + "HHI", tag, typ, count) + field
    ifd += struct.pack(bo + "I", 0)
    return head + ifd + blobs + pix

def asc(s):
    return s.encode() + b"\0"

def camera(make, model):
    return [(271, 2, asc(make)), (272, 2, asc(model)),
            (306, 2, asc("2000:01:01 00:00:00"))]

# Maker notes: the maker's header, then an empty directory.
def note(bo, header, with_tiff=False):
    body = header
    if with_tiff:
        body += (b"II" if bo == "<" else b"MM") + struct.pack(bo + "HI", 42, 8)
    return (37500, 7, body + struct.pack(bo + "HI", 0, 0))

# --- DNG, in both byte orders.
for bo, name, fmt in (("<", "dng-le.dng", "DNG, little-endian"), (">", "dng-be.dng", "DNG, big-endian")):
    add(name, tiff(bo, camera("Sorn", "Sample DNG") + [
        (50706, 1, [1, 4, 0, 0]), (50707, 1, [1, 1, 0, 0]),
        (50708, 2, asc("Sorn Sample DNG")), (50721, 10, [1, 1, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1, 0, 1, 0, 1, 1, 1])]),
        "DNG", "Adobe Digital Negative (%s)" % fmt.split(", ")[1], "DNG 1.4", "TIF")

# --- Canon CR2: header "II*\0", IFD at 16, "CR" 2.0 and the raw IFD offset.
head = b"II*\0" + struct.pack("<I", 16) + b"CR\x02\x00" + struct.pack("<I", 0)
add("cr2.cr2", tiff("<", camera("Canon", "Canon EOS Sample"), head=head, ifd_at=16),
    "CR2", "Canon CR2", "CR2 (TIFF with the CR header)", "TIF")

# --- Canon CRW: CIFF heap. Header: "II", header length 26, "HEAPCCDR",
# version 1.2, reserved; then the heap: one record (0x0805, the file
# description string) and its table at the end.
desc = b"EOS Sample CRW\0\0"
table = struct.pack("<H", 1) + struct.pack("<HII", 0x0805, len(desc), 0)
heap = desc + table + struct.pack("<I", len(desc))
crw = b"II" + struct.pack("<I", 26) + b"HEAPCCDR" + struct.pack("<II", 0x00010002, 0) + b"\0" * 4
add("crw.crw", crw + heap, "CRW", "Canon CRW (CIFF)", "Camera Image File Format (CIFF)")

# --- Canon CR3: ISO base media, major brand "crx ", a movie box with
# Canon's "uuid" box holding the CMT1 (TIFF) metadata.
def box(kind, body):
    return struct.pack(">I", 8 + len(body)) + kind + body
ftyp = box(b"ftyp", b"crx " + struct.pack(">I", 1) + b"crx isom")
cmt1 = box(b"CMT1", tiff("<", camera("Canon", "Canon EOS Sample")))
uuid = box(b"uuid", bytes.fromhex("85c0b687820f11e08111f4ce462b6a48") + cmt1)
add("cr3.cr3", ftyp + box(b"moov", uuid) + box(b"mdat", mosaic(">")), "CR3", "Canon CR3",
    "CR3 (ISO base media, brand crx)", "MP4")

# --- TIFF-based raws named by their maker's strings.
add("nef.nef", tiff(">", camera("NIKON CORPORATION", "NIKON D000") +
    [note(">", b"Nikon\0\x02\x10\0\0", True)]), "NEF", "Nikon NEF", "NEF (TIFF)", "TIF")
add("arw.arw", tiff("<", camera("SONY", "ILCE-0000") + [note("<", b"SONY DSC \0\0\0")]),
    "ARW", "Sony ARW", "ARW (TIFF)", "TIF")
add("pef.pef", tiff(">", camera("PENTAX Corporation", "PENTAX K-0") +
    [note(">", b"AOC\0MM")]), "PEF", "Pentax PEF", "PEF (TIFF)", "TIF")
add("mef.mef", tiff(">", camera("Mamiya-OP Co.,Ltd.", "Mamiya ZD")), "MEF", "Mamiya MEF",
    "MEF (TIFF)", "TIF")
add("3fr.3fr", tiff("<", camera("Hasselblad", "Hasselblad H0D")), "3FR", "Hasselblad 3FR",
    "3FR (TIFF)", "TIF")
add("erf.erf", tiff("<", camera("SEIKO EPSON CORP.", "R-D0") +
    [note("<", b"EPSON\0\x01\0")]), "ERF", "Epson ERF", "ERF (TIFF)", "TIF")
add("srw.srw", tiff("<", camera("SAMSUNG", "NX0")), "SRW", "Samsung SRW", "SRW (TIFF)", "TIF")

# --- TIFF relatives with their own magic.
add("orf-le.orf", tiff("<", camera("OLYMPUS IMAGING CORP.", "E-0"), magic=0x4F52),
    "ORF", "Olympus ORF, little-endian", "ORF (TIFF with magic RO)")
add("orf-be.orf", tiff(">", camera("OLYMPUS OPTICAL CO.,LTD", "E-0"), magic=0x4F52),
    "ORF", "Olympus ORF, big-endian", "ORF (TIFF with magic OR)")
add("rw2.rw2", tiff("<", camera("Panasonic", "DMC-G0"), magic=0x55, ifd_at=24),
    "RW2", "Panasonic RW2", "RW2 (TIFF with magic 0x55)")
add("rwl.rwl", tiff("<", camera("LEICA", "D-LUX 0"), magic=0x55, ifd_at=24),
    "RWL", "Leica RWL", "RWL (TIFF with magic 0x55)", "RW2")

# --- Fujifilm RAF: magic, version "0201", camera ID, model name (32 bytes),
# directory version, 20 unknown bytes, then offsets and lengths of the JPEG
# preview, the CFA header and the CFA data.
body = mosaic(">")
raf = b"FUJIFILMCCD-RAW 0201FF383501" + b"FinePix S0".ljust(32, b"\0") + b"0100" + b"\0" * 20
hdr_at = len(raf) + 24
raf += struct.pack(">6I", 0, 0, hdr_at, 4, hdr_at + 4, len(body))
add("raf.raf", raf + struct.pack(">HH", 0, 0) + body, "RAF", "Fujifilm RAF", "RAF")

# --- Minolta MRW: "\0MRM" block holding "\0PRD" (picture raw dimensions),
# then the raw data.
prd = b"21860002" + struct.pack(">HHHHBBBBHH", 4, 4, 4, 4, 12, 12, 0x59, 0, 0, 1)
mrm = b"\0PRD" + struct.pack(">I", len(prd)) + prd
add("mrw.mrw", b"\0MRM" + struct.pack(">I", len(mrm)) + mrm + mosaic(">"),
    "MRW", "Minolta MRW", "MRW")

# --- Sigma X3F: "FOVb", version 2.3, a 16-byte unique identifier, mark
# bits, columns, rows, rotation, 32-byte white balance label, then the data
# and the section directory "SECd" at the end.
x3f = b"FOVb" + struct.pack("<I", 0x00020003) + bytes(range(16)) + struct.pack("<IIII", 0, 4, 4, 0)
x3f += b"Auto".ljust(32, b"\0")
data = mosaic("<")
x3f += data
dir_at = len(x3f)
x3f += b"SECd" + struct.pack("<II", 0x00020000, 0) + struct.pack("<I", dir_at)
add("x3f.x3f", x3f, "X3F", "Sigma X3F", "X3F 2.3")

# --- ARRIRAW: "ARRI", byte-order bytes, header version, header size,
# width and height.
ari = b"ARRI" + bytes.fromhex("12345678") + struct.pack("<IIII", 3, 4096, 4, 4)
add("ari.ari", ari.ljust(4096, b"\0") + mosaic("<"), "ARI", "ARRIRAW", "ARRIRAW")

# --- Phantom cine: "CI", header size 44, compression 0, version 1, first
# image number, image count, then the offsets of the bitmap header, the
# setup block and the image offsets table, and the trigger time.
cine = b"CI" + struct.pack("<HHHiIiIIIII", 44, 0, 1, 0, 1, 0, 1, 44, 84, 84, 0) + b"\0" * 4
bih = struct.pack("<IiiHHIIiiII", 40, 4, 4, 1, 16, 0, 32, 0, 0, 0, 0)
offsets = struct.pack("<Q", 92)
add("cine.cine", cine + bih + offsets + struct.pack("<iI", 0, 32) + mosaic("<"),
    "CINE", "Phantom cine", "Phantom cine")

with open("MANIFEST.tsv", "a") as m:
    for r in rows:
        m.write("\t".join(r) + "\n")
PY
