"""Hostile archives for sorn -Z, written into the current folder.

Each is small on disk and claims or unfolds to far more than any cap lets
through: see the case table in tools_test.cc.
"""
import io
import os
import struct
import subprocess
import tarfile
import zipfile
import zlib


def zip_bytes(members, method=zipfile.ZIP_DEFLATED):
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", method) as z:
        for name, data in members:
            z.writestr(name, data)
    return out.getvalue()


def stored_zip_overlapping(copies, data):
    """One local header and member, and `copies` directory entries that all
    point at it."""
    name = b"same.bin"
    crc = zlib.crc32(data)
    local = struct.pack("<4sHHHHHIIIHH", b"PK\x03\x04", 20, 0, 0, 0, 0, crc, len(data),
                        len(data), len(name), 0) + name + data
    entry = struct.pack("<4sHHHHHHIIIHHHHHII", b"PK\x01\x02", 20, 20, 0, 0, 0, 0, crc, len(data),
                        len(data), len(name), 0, 0, 0, 0, 0, 0) + name
    directory = entry * copies
    end = struct.pack("<4sHHHHIIH", b"PK\x05\x06", 0, 0, copies & 0xFFFF, copies & 0xFFFF,
                      len(directory), len(local), 0)
    return local + directory + end


def zip_encrypted():
    """A member marked as encrypted (general purpose bit 0), its data the
    12-byte encryption header and noise; and a plain member after it."""
    out = b""
    directory = b""
    for name, flags, data in ((b"secret.pdf", 1, bytes(range(12)) + b"noise" * 20),
                              (b"plain.txt", 0, b"plain words\n")):
        crc = zlib.crc32(data)
        offset = len(out)
        out += struct.pack("<4sHHHHHIIIHH", b"PK\x03\x04", 20, flags, 0, 0, 0, crc, len(data),
                           len(data), len(name), 0) + name + data
        directory += struct.pack("<4sHHHHHHIIIHHHHHII", b"PK\x01\x02", 20, 20, flags, 0, 0, 0, crc,
                                 len(data), len(data), len(name), 0, 0, 0, 0, 0, offset) + name
    end = struct.pack("<4sHHHHIIH", b"PK\x05\x06", 0, 0, 2, 2, len(directory), len(out), 0)
    return out + directory + end


def zip_claiming(entries):
    """A real archive of three members whose ZIP64 end records claim
    `entries`."""
    body = zip_bytes([("a.txt", b"a"), ("b.txt", b"b"), ("c.txt", b"c")], zipfile.ZIP_STORED)
    end = body.rindex(b"PK\x05\x06")
    dir_size, dir_offset = struct.unpack_from("<II", body, end + 12)
    at = end
    z64 = struct.pack("<4sQHHIIQQQQ", b"PK\x06\x06", 44, 45, 45, 0, 0, entries, entries,
                      dir_size, dir_offset)
    locator = struct.pack("<4sIQI", b"PK\x06\x07", 0, at, 1)
    classic = struct.pack("<4sHHHHIIH", b"PK\x05\x06", 0, 0, 0xFFFF, 0xFFFF, 0xFFFFFFFF,
                          0xFFFFFFFF, 0)
    return body[:end] + z64 + locator + classic


def seven_zip_claiming_huge_header():
    """A 7z signature header whose next header is said to be 2^40 bytes
    long at an offset far past the end (its own checksum right)."""
    start = struct.pack("<QQI", 1 << 50, 1 << 40, 0)
    return b"7z\xBC\xAF\x27\x1C\x00\x04" + struct.pack("<I", zlib.crc32(start)) + start + b"\0" * 64


def main():
    # 42-style: sixteen copies of sixteen copies of sixteen copies of 16 MiB
    # of zeros, 64 GiB unfolded.
    level = zip_bytes([("zeros.bin", b"\0" * (16 << 20))])
    for depth in range(3):
        level = zip_bytes([("%d-%d.zip" % (depth, i), level) for i in range(16)])
    open("bomb.zip", "wb").write(level)
    open("overlap.zip", "wb").write(stored_zip_overlapping(20000, b"\x89PNG\r\n\x1a\n" + b"x" * (64 << 10)))
    open("billion.zip", "wb").write(zip_claiming(10**9))
    open("encrypted.zip", "wb").write(zip_encrypted())
    open("names.zip", "wb").write(zip_bytes([("../../etc/passwd", b"root:x:0:0::/root:/bin/sh\n"),
                                             ("/abs/name", b"x"), ("nul\0after", b"y")]))
    # A member of 10 GiB that is holes but for a PNG signature at its start
    # and a few bytes at its end: a few KiB on disk.
    with open("big.img", "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.seek((10 << 30) - 4)
        f.write(b"tail")
    subprocess.run(["tar", "--sparse", "-cf", "sparse.tar", "big.img"], check=True)
    os.remove("big.img")
    open("huge.7z", "wb").write(seven_zip_claiming_huge_header())
    whole = io.BytesIO()
    with tarfile.open(fileobj=whole, mode="w:gz") as t:
        for i in range(20):
            data = (b"%d " % i) * 5000
            info = tarfile.TarInfo("m%d.txt" % i)
            info.size = len(data)
            t.addfile(info, io.BytesIO(data))
    open("truncated.tar.gz", "wb").write(whole.getvalue()[: len(whole.getvalue()) // 2])
    # The same archive inside itself, ten times over.
    level = zip_bytes([("a.txt", b"a")])
    for _ in range(10):
        level = zip_bytes([("self.zip", level)])
    open("self.zip", "wb").write(level)


if __name__ == "__main__":
    main()
