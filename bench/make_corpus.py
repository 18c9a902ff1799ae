#!/usr/bin/python3
"""Makes the realistic benchmark corpus: files of the kinds and sizes that
people identify, written by the real tools (LibreOffice's documents from the
committed samples grown with zip, ffmpeg, ImageMagick, exiftool, mkfs,
xorriso, the compressors, gcc), with sizes spread on a log scale from a few
bytes to 20 MiB and about a third of the bytes in files above 10 MiB, so that
both shapes of the contents (whole, and two slices) occur.

    make_corpus.py OUT_DIR [--seed N]

The plan (kinds, sizes, contents) follows the seed; the tools' own time
stamps make the bytes differ from one making to the next, which moves no
measurement. Called by bench/make-corpus, which installs the tools.
"""
import argparse
import glob
import math
import os
import random
import shutil
import subprocess
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SAMPLES = os.path.join(ROOT, "tests", "samples")
KIB, MIB = 1024, 1024 * 1024


def run(*cmd, cwd=None):
    subprocess.run(cmd, cwd=cwd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


class Maker:
    def __init__(self, out, rng, work):
        self.out, self.rng, self.work = out, rng, work
        self.count = 0

    # --- contents ---------------------------------------------------------
    def random_bytes(self, n):
        return self.rng.randbytes(n)

    def words(self, n):
        vocab = ["the", "file", "type", "report", "archive", "data", "image", "value", "table",
                 "record", "sample", "index", "header", "block", "stream", "entry", "offset"]
        out, size = [], 0
        while size < n:
            line = " ".join(self.rng.choice(vocab) for _ in range(self.rng.randint(4, 14)))
            out.append(line)
            size += len(line) + 1
        return ("\n".join(out) + "\n")[:n].encode()

    def tree(self, name, size, text_share=0.5):
        """A folder of text and incompressible files, `size` bytes in all."""
        d = os.path.join(self.work, name)
        shutil.rmtree(d, ignore_errors=True)
        os.makedirs(os.path.join(d, "docs"))
        os.makedirs(os.path.join(d, "data"))
        left, k = size, 0
        while left > 0:
            n = min(left, max(256, int(size / self.rng.randint(3, 12))))
            text = self.rng.random() < text_share
            path = os.path.join(d, "docs" if text else "data", f"part{k}.{'txt' if text else 'bin'}")
            with open(path, "wb") as f:
                f.write(self.words(n) if text else self.random_bytes(n))
            left -= n
            k += 1
        return d

    def noise_jpeg(self, path, size):
        # Noise compresses to about 3 bytes a pixel at quality 95.
        pixels = max(64, size // 3)
        w = max(8, int(math.sqrt(pixels * 4 / 3)))
        h = max(8, pixels // w)
        run("convert", "-size", f"{w}x{h}", "xc:gray", "+noise", "Random", "-quality", "95", path)

    # --- kinds --------------------------------------------------------------
    def text(self, path, size):
        kind = self.rng.choice(["csv", "json", "xml", "log", "c", "html"])
        path = f"{path}.{kind}"
        body = self.words(max(0, size - 64))
        heads = {
            "csv": b"name,count,comment\n",
            "json": b'{"items": [\n',
            "xml": b'<?xml version="1.0" encoding="UTF-8"?>\n<records>\n',
            "log": b"2024-05-01T12:00:00Z started\n",
            "c": b"#include <stdio.h>\n/* generated */\n",
            "html": b"<!DOCTYPE html>\n<html><body>\n",
        }
        with open(path, "wb") as f:
            f.write(heads[kind] + body)
        return path

    def zipdoc(self, path, size):
        """A committed office document or ZIP-based package, grown with media
        members (real JPEG pictures) the way documents with pictures are."""
        base = self.rng.choice([
            ("office", "sample.docx", "word/media"), ("office", "sample.xlsx", "xl/media"),
            ("office", "sample.pptx", "ppt/media"), ("office", "sample.odt", "Pictures"),
            ("office", "sample.ods", "Pictures"), ("office", "sample.epub", "OEBPS/images"),
            ("archives", "sample.jar", "assets"), ("archives", "sample.apk", "res/drawable"),
        ])
        src = os.path.join(SAMPLES, base[0], base[1])
        path = f"{path}.{base[1].rsplit('.', 1)[1]}"
        shutil.copyfile(src, path)
        left, k = size - os.path.getsize(src), 0
        stage = os.path.join(self.work, "zipstage")
        while left > 4 * KIB:
            shutil.rmtree(stage, ignore_errors=True)
            member = os.path.join(stage, base[2], f"image{k}.jpeg")
            os.makedirs(os.path.dirname(member))
            self.noise_jpeg(member, min(left, self.rng.randint(200 * KIB, 3 * MIB)))
            run("zip", "-q", "-0", "-X", os.path.abspath(path), os.path.relpath(member, stage),
                cwd=stage)
            left -= os.path.getsize(member)
            k += 1
        return path

    def picture(self, path, size):
        kind = self.rng.choice(["jpg", "jpg", "png", "tif", "gif", "webp"])
        path = f"{path}.{kind}"
        pixels = max(64, size // (3 if kind in ("jpg", "webp") else 2))
        w = max(8, int(math.sqrt(pixels * 4 / 3)))
        h = max(8, pixels // w)
        extra = ["-quality", "95"] if kind in ("jpg", "webp") else []
        run("convert", "-size", f"{w}x{h}", "plasma:", "+noise", "Gaussian", *extra, path)
        if kind in ("jpg", "png", "tif"):
            run("exiftool", "-q", "-overwrite_original", "-Artist=Sample Maker",
                "-Copyright=Public domain", "-ImageDescription=A benchmark picture", path)
        return path

    def media(self, path, size, kind=None):
        kind = kind or self.rng.choice(["mp4", "mkv", "mp3", "wav", "flac", "ogg", "avi"])
        path = f"{path}.{kind}"
        meta = ["-metadata", "title=Benchmark clip", "-metadata", "artist=Sample Maker",
                "-metadata", "comment=made for the realistic corpus"]
        base = ["ffmpeg", "-nostdin", "-y", "-loglevel", "error"]
        if kind in ("mp3", "wav", "flac", "ogg"):
            rate = {"mp3": 320_000, "wav": 1_411_200, "flac": 1_000_000, "ogg": 256_000}[kind]
            seconds = max(0.2, size * 8 / rate)
            codec = {"mp3": ["-c:a", "libmp3lame", "-b:a", "320k"], "wav": ["-c:a", "pcm_s16le"],
                     "flac": ["-c:a", "flac"], "ogg": ["-c:a", "libvorbis", "-b:a", "256k"]}[kind]
            run(*base, "-f", "lavfi", "-i", f"anoisesrc=d={seconds:.2f}:c=pink:r=44100",
                "-ac", "2", *codec, *meta, path)
        else:
            # Noise frames at a fixed bit rate: the size follows the duration.
            bitrate = 4_000_000
            seconds = max(0.3, size * 8 / bitrate)
            run(*base, "-f", "lavfi", "-i", f"nullsrc=s=320x240:r=25:d={seconds:.2f},geq=random(1)*255:128:128",
                "-f", "lavfi", "-i", f"sine=f=440:d={seconds:.2f}",
                "-c:v", "mpeg4", "-b:v", "4M", "-c:a", "aac", "-b:a", "96k", *meta, path)
        return path

    def video(self, path, size):
        return self.media(path, size, "mp4")

    def disk(self, path, size):
        kind = self.rng.choice(["fat", "ext4", "iso", "squashfs"])
        path = f"{path}.{'img' if kind in ('fat', 'ext4') else kind}"
        # ext4 keeps a journal and inode tables: less room for files.
        share = 0.4 if kind == "ext4" else 0.7
        content = self.tree("disktree", max(4 * KIB, int(size * share)))
        if kind == "fat":
            kib = max(1024, size // KIB)
            run("mkfs.fat", "-C", "-n", "BENCH", path, str(kib))
            # Fill it through the kernel-free way: mtools copies files in.
            run("mcopy", "-s", "-i", path, os.path.join(content, "docs"), os.path.join(content, "data"), "::")
        elif kind == "ext4":
            kib = max(2048, size // KIB)
            run("mkfs.ext4", "-q", "-F", "-d", content, path, f"{kib}k")
        elif kind == "iso":
            run("xorriso", "-report_about", "FAILURE", "-as", "mkisofs", "-quiet", "-V", "BENCH",
                "-o", path, content)
        else:
            run("mksquashfs", content, path, "-quiet", "-noappend", "-all-root", "-noI", "-noD", "-noF")
        return path

    def compressed(self, path, size):
        kind = self.rng.choice(["gz", "xz", "bz2", "zst", "7z", "tar.gz", "lz4", "zip"])
        # Text shrinks to about a third; the rest is incompressible.
        content = self.tree("packtree", max(256, int(size * 1.25)), text_share=0.3)
        tar = os.path.join(self.work, "pack.tar")
        run("tar", "-cf", tar, "-C", content, ".")
        path = f"{path}.{kind}"
        if kind == "7z":
            run("7zz", "a", "-bd", "-mx=1", path, content + "/.")
        elif kind == "zip":
            run("zip", "-q", "-r", "-1", os.path.abspath(path), ".", cwd=content)
        else:
            tool = {"gz": ["gzip", "-c"], "tar.gz": ["gzip", "-c"], "xz": ["xz", "-c", "-1"],
                    "bz2": ["bzip2", "-c", "-1"], "zst": ["zstd", "-c", "-q"], "lz4": ["lz4", "-c", "-q"]}
            with open(tar, "rb") as src, open(path, "wb") as dst:
                subprocess.run(tool[kind], stdin=src, stdout=dst, check=True)
        return path

    def program(self, path, size):
        windows = self.rng.random() < 0.4 and shutil.which("i686-w64-mingw32-gcc")
        src = os.path.join(self.work, "prog.c")
        with open(src, "w") as f:
            f.write('#include <stdio.h>\nint main(void) { puts("benchmark program"); return 0; }\n')
        path = f"{path}.{'exe' if windows else 'elf'}"
        blob = os.path.join(self.work, "blob.bin")
        with open(blob, "wb") as f:
            f.write(self.random_bytes(max(0, size - 16 * KIB)))
        if windows:
            run("i686-w64-mingw32-gcc", "-O1", "-o", path, src)
            run("i686-w64-mingw32-objcopy", "--add-section", f".rsrc2={blob}", path)
        else:
            run("gcc", "-O1", "-o", path, src)
            run("objcopy", "--add-section", f".blob={blob}", path)
        return path

    def document(self, path, size):
        """A PDF holding one picture, written by Ghostscript."""
        path = f"{path}.pdf"
        jpeg = os.path.join(self.work, "page.jpg")
        self.noise_jpeg(jpeg, max(2 * KIB, size))
        viewjpeg = sorted(glob.glob("/usr/share/ghostscript/*/lib/viewjpeg.ps"))[-1]
        run("gs", "-q", "-dNOSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pdfwrite",
            f"-sOutputFile={path}", viewjpeg, "-c", f"({jpeg}) << /PageSize 2 index viewJPEGgetsize 2 array astore >> setpagedevice viewJPEG")
        return path

    def database(self, path, size):
        path = f"{path}.sqlite"
        rows = max(1, size // 120)
        sql = os.path.join(self.work, "db.sql")
        with open(sql, "w") as f:
            f.write("CREATE TABLE items(id INTEGER PRIMARY KEY, name TEXT, payload BLOB);\nBEGIN;\n")
            for i in range(rows):
                f.write(f"INSERT INTO items(name, payload) VALUES('item {i}', randomblob(80));\n")
            f.write("COMMIT;\n")
        if os.path.exists(path):
            os.remove(path)
        with open(sql) as f:
            subprocess.run(["sqlite3", path], stdin=f, check=True, stdout=subprocess.DEVNULL)
        return path

    def sample(self, path, size):
        """One of the committed samples, as it stands (most are small)."""
        names = sorted(
            os.path.join(d, f) for d, _, fs in os.walk(SAMPLES) for f in fs
            if f not in ("MANIFEST.tsv", "README.md"))
        src = self.rng.choice(names)
        path = f"{path}-{os.path.basename(src)}"
        shutil.copyfile(src, path)
        return path


KINDS = {  # kind: weight, for the files below 10 MiB
    "sample": 24, "text": 14, "zipdoc": 12, "picture": 14, "media": 8, "disk": 5,
    "compressed": 10, "program": 7, "document": 4, "database": 2,
}
# The files above 10 MiB: a document package, a video, a disk image and an
# archive.
LARGE = [("zipdoc", 12 * MIB), ("video", 14 * MIB), ("disk", 16 * MIB), ("compressed", 20 * MIB)]


def plan(rng, files):
    """(kind, size) for every file: log-spread sizes, most of them small."""
    kinds = [k for k, w in KINDS.items() for _ in range(w)]
    out = []
    for i in range(files - len(LARGE)):
        top = 1 * MIB if i % 20 else 9 * MIB  # one file in 20 from 1 to 9 MiB
        lo = 16 if top == 1 * MIB else 1 * MIB
        size = int(math.exp(rng.uniform(math.log(lo), math.log(top))))
        out.append((rng.choice(kinds), size))
    out.extend(LARGE)
    rng.shuffle(out)  # large files among the others, as in a real folder
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("--seed", type=int, default=20250101)
    ap.add_argument("--files", type=int, default=480)
    args = ap.parse_args()
    rng = random.Random(args.seed)
    os.makedirs(args.out, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        maker = Maker(args.out, rng, work)
        for i, (kind, size) in enumerate(plan(rng, args.files)):
            base = os.path.join(args.out, f"{i:04d}")
            try:
                getattr(maker, kind)(base, size)
            except (subprocess.CalledProcessError, OSError) as e:
                print(f"make_corpus: {kind} of {size} bytes failed ({e}); a sample instead")
                for left in glob.glob(glob.escape(base) + ".*"):
                    os.remove(left)
                maker.sample(base, size)


if __name__ == "__main__":
    main()
