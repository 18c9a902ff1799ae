#!/usr/bin/env python3
"""Writes the small seed corpora of the fuzz targets (deterministic)."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def chunk(cid, payload):
    return cid + struct.pack("<i", len(payload)) + payload


def field(tag, value):
    return tag + struct.pack("<h", len(value)) + value


def pattern(offset, data):
    return struct.pack("<hh", offset, len(data)) + data


def string(data):
    return struct.pack("<i", len(data)) + data


def definition(type_, ext, patterns, strings=None):
    data = chunk(b"PATT", b"\0\0" + patterns)
    if strings is not None:
        data += chunk(b"STRN", b"\0\0" + strings)
    info = field(b"TYPE", type_) + field(b"EXT ", ext)
    return chunk(b"DEF ", chunk(b"DATA", data) + chunk(b"INFO", info))


def pack(defs, count=None):
    area = b"".join(defs)
    n = len(defs) if count is None else count
    return (b"RIFF" + struct.pack("<i", 24 + len(area)) + b"SORN" + b"NDEF" + struct.pack("<ii", 4, n)
            + b"DEFS" + struct.pack("<i", len(area)) + area)


PACKS = {
    "worked_example": pack([definition(b"Text", b"TXT", pattern(0, b"AB"))]),
    "zip_family": pack([
        definition(b"Zip archive", b"ZIP", pattern(0, b"PK\x03\x04")),
        definition(b"Word document", b"DOCX", pattern(0, b"PK\x03\x04"), string(b"WORD/DOCUMENT.XML")),
        definition(b"Java archive", b"JAR", pattern(0, b"PK\x03\x04"), string(b"META-INF/") + string(b"")),
        definition(b"Later", b"L", pattern(0, b"PK") + pattern(30, b"mimetype")),
    ]),
    "huge_count": pack([definition(b"One", b"1", pattern(0, b"A"))], count=0x7FFFFFFF),
    "negative_count": pack([definition(b"One", b"1", pattern(0, b"A"))], count=-1),
    "negative_lengths": pack([definition(b"Neg", b"N", struct.pack("<hh", 0, -2) + b"AB",
                                         struct.pack("<i", -1))]),
}

FILES = {
    "zip_family": b"PK\x03\x04" + b"\0" * 26 + b"mimetypeword/document.xml META-INF/",
    "worked_example": b"ABCDEF",
    "huge_count": b"A",
    "negative_count": b"A",
    "negative_lengths": b"AB",
}


def write(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


for name, data in PACKS.items():
    write(os.path.join(HERE, "corpus", "pack_parse"), name, data)
    write(os.path.join(HERE, "corpus", "engine"), name,
          struct.pack("<H", len(data)) + data + FILES[name])
