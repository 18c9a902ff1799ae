"""Fixtures of the sornlib tests: the sorn and sorn-pack programs of the same
build (the answers every test compares with), the committed samples, and a
small pack written by sorn-pack.

SORN_BIN and SORN_PACK_BIN name the programs; without them, they are looked
for beside the extension module's CMake build and on PATH. A test run
without them fails: nothing here skips quietly.
"""

from __future__ import annotations

import json
import os
import shutil
import subprocess
from pathlib import Path
from typing import Dict, List

import pytest

import sornlib

# sorn's default pack must be the built-in one, as sornlib's is: SORN_PACK
# would name another for every sorn these tests start.
os.environ.pop("SORN_PACK", None)

REPO = Path(__file__).resolve().parents[2]
SAMPLES = REPO / "tests" / "samples"

# A pack of three definitions: one with a MIME type and an identifier, one
# without either, and one whose string is found only in a file's tail.
TINY_DEFS = """
[[def]]
type = "Test alpha"
ext = "TA"
mime = "application/x-test-alpha"
tag = "test-alpha"
patterns = [ { offset = 0, text = "ALPHA" } ]

[[def]]
type = "Test beta"
ext = "TB"
patterns = [ { offset = 0, text = "BETA" } ]

[[def]]
type = "Test alpha with a tail mark"
ext = "TT"
patterns = [ { offset = 0, text = "ALPHA" } ]
strings = [ { text = "TAILMARK" } ]
"""


def _program(env: str, name: str) -> str:
    given = os.environ.get(env)
    if given:
        return given
    found = shutil.which(name)
    if found:
        return found
    raise pytest.UsageError(f"{name} not found: set {env} to the {name} of the same build")


@pytest.fixture(scope="session")
def sorn_bin() -> str:
    return _program("SORN_BIN", "sorn")


@pytest.fixture(scope="session")
def sorn_pack_bin() -> str:
    return _program("SORN_PACK_BIN", "sorn-pack")


def run_sorn(sorn_bin: str, *args: str, stdin: bytes = b"") -> subprocess.CompletedProcess:
    return subprocess.run(
        [sorn_bin, "-q", *args], input=stdin, capture_output=True, timeout=600
    )


def sorn_records(sorn_bin: str, *args: str) -> List[dict]:
    """The records of sorn --json with these arguments, in order."""
    done = run_sorn(sorn_bin, "--json", *args)
    assert done.returncode in (0, 1), done.stderr.decode()
    return [json.loads(line) for line in done.stdout.decode().splitlines()]


@pytest.fixture(scope="session")
def samples() -> List[str]:
    """Every file under tests/samples, sorted."""
    found = sorted((str(p) for p in SAMPLES.rglob("*") if p.is_file()), key=os.fsencode)
    assert len(found) > 100, f"no samples under {SAMPLES}"
    return found


@pytest.fixture(scope="session")
def sample_records(sorn_bin, samples, tmp_path_factory) -> Dict[str, dict]:
    """sorn --json's record of every sample, by path."""
    listing = tmp_path_factory.mktemp("lists") / "samples.txt"
    listing.write_text("".join(p + "\n" for p in samples))
    records = sorn_records(sorn_bin, "-f", str(listing))
    assert [r["file"] for r in records] == samples
    return {r["file"]: r for r in records}


@pytest.fixture(scope="session")
def ident() -> sornlib.Identifier:
    return sornlib.Identifier()


@pytest.fixture(scope="session")
def tiny_pack_path(sorn_pack_bin, tmp_path_factory) -> Path:
    folder = tmp_path_factory.mktemp("tiny")
    (folder / "tiny.toml").write_text(TINY_DEFS)
    out = folder / "Tiny.SRN"
    subprocess.run(
        [sorn_pack_bin, "build", str(folder / "tiny.toml"), "-o", str(out)],
        check=True, capture_output=True, timeout=60,
    )
    return out


@pytest.fixture(scope="session")
def tiny_pack(tiny_pack_path) -> sornlib.Pack:
    return sornlib.Pack(tiny_pack_path)


def other_user() -> dict:
    """The user that a test of file modes runs its child as: nobody when this
    one is root (who may read anything), else this one. Skips the test, with
    its reason, when nobody cannot run this interpreter (a folder on the
    build's path is closed to others, as in a clone under a private
    temporary folder)."""
    if os.geteuid() != 0:
        return {}
    user = {"user": 65534, "group": 65534}
    import sys

    try:
        ok = subprocess.run([sys.executable, "-c", "import sornlib"], capture_output=True,
                            timeout=60, **user).returncode == 0
    except PermissionError:
        ok = False
    if not ok:
        pytest.skip("nobody cannot run %s (a folder on its path is closed to others)"
                    % sys.executable)
    return user

