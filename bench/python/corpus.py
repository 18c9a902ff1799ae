"""A generated corpus of small files of real formats: the committed samples,
each copied with a distinct tail, until there are COUNT files, in folders of
1000 (as bench/compare.sh makes its corpus). Kept in /dev/shm when it can
be, so that the page cache holds it for every run.

    corpus.py COUNT [FOLDER]   prints the folder; its file list is FOLDER.list
"""

from __future__ import annotations

import os
import subprocess
import sys
import tempfile
from pathlib import Path
from typing import List, Tuple

ROOT = Path(__file__).resolve().parents[2]


def samples() -> List[Path]:
    listed = subprocess.run(["git", "-C", str(ROOT), "ls-files", "tests/samples"],
                            capture_output=True, text=True, check=True).stdout.split()
    return [ROOT / p for p in listed
            if not p.endswith(("MANIFEST.tsv", "README.md")) and (ROOT / p).is_file()]


def make(count: int, folder: Path = None) -> Tuple[Path, Path]:
    """Makes the corpus (or finds it made) and returns (folder, list file)."""
    if folder is None:
        base = "/dev/shm" if os.access("/dev/shm", os.W_OK) else None
        folder = Path(tempfile.gettempdir() if base is None else base) / f"sornlib-corpus-{count}"
    listing = folder.with_name(folder.name + ".list")
    if listing.exists() and len(listing.read_text().splitlines()) == count:
        return folder, listing
    folder.mkdir(parents=True, exist_ok=True)
    sources = [(s.name, s.read_bytes()) for s in samples()]
    names = []
    for i in range(count):
        name, data = sources[i % len(sources)]
        sub = folder / f"{i // 1000:04d}"
        if i % 1000 == 0:
            sub.mkdir(exist_ok=True)
        path = sub / f"{i:06d}-{name}"
        path.write_bytes(data + str(i).encode())
        names.append(str(path))
    listing.write_text("".join(n + "\n" for n in sorted(names, key=os.fsencode)))
    return folder, listing


if __name__ == "__main__":
    made, _ = make(int(sys.argv[1]), Path(sys.argv[2]) if len(sys.argv) > 2 else None)
    print(made)
