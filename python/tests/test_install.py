"""The package's build: an interpreter that cannot build it is told why."""

import subprocess
import sys

from conftest import REPO


def test_an_interpreter_without_the_build_modules_is_told_what_it_lacks_and_what_works():
    # -S: no site folders, so neither setuptools nor wheel can be imported,
    # as for an interpreter that is not Debian's.
    run = subprocess.run([sys.executable, "-S", str(REPO / "python" / "setup.py"), "--version"],
                         capture_output=True, text=True)
    assert run.returncode != 0
    assert "lacks the setuptools module and the wheel module" in run.stderr
    assert "/usr/bin/python3 -m venv --system-site-packages .venv" in run.stderr
