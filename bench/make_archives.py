#!/usr/bin/python3
"""Makes members.tar and members.zip (stored) in OUT_DIR: COUNT members of
about 42 KiB each (4 GiB / 100,000) of mixed kinds, a PNG, a PDF, a gzip
stream or text at their start and noise that does not compress after it,
for the runs of sorn -Z against bsdtar -t (bench/inside-vs-bsdtar,
bench/run-all).

    make_archives.py OUT_DIR COUNT
"""
import io
import os
import random
import sys
import tarfile
import zipfile


def make(out, count):
    rnd = random.Random(26)
    heads = [b"\x89PNG\r\n\x1a\n\0\0\0\rIHDR", b"%PDF-1.7\n", b"\x1f\x8b\x08\0\0\0\0\0",
             b"plain words " * 8]
    size = (4 << 30) // 100000
    noise = rnd.randbytes(size * 64)
    with open(os.path.join(out, "members.tar"), "wb") as raw, \
            tarfile.open(fileobj=raw, mode="w", format=tarfile.GNU_FORMAT) as t, \
            zipfile.ZipFile(os.path.join(out, "members.zip"), "w", zipfile.ZIP_STORED,
                            allowZip64=True) as z:
        for i in range(count):
            at = rnd.randrange(0, len(noise) - size)
            data = heads[i % 4] + noise[at:at + size - len(heads[i % 4])]
            info = tarfile.TarInfo("d%03d/m%06d" % (i // 1000, i))
            info.size = len(data)
            t.addfile(info, io.BytesIO(data))
            z.writestr("d%03d/m%06d" % (i // 1000, i), data)


if __name__ == "__main__":
    if len(sys.argv) != 3 or not sys.argv[2].isdigit():
        sys.exit(__doc__.split("\n\n")[1].strip())
    make(sys.argv[1], int(sys.argv[2]))
