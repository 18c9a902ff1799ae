"""Builds sornlib's extension module with CMake, from the repository around
this folder: the C++ face, the built-in pack (compiled by sorn-pack) and
the module, target sornlib_native of the option SORN_BUILD_PYTHON.

SORNLIB_CMAKE_BUILD_DIR names a CMake build folder to use (and keep) instead
of one under build/; CMAKE_BUILD_PARALLEL_LEVEL the number of compile jobs.
"""

import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent


def project_version() -> str:
    # The version lives in the top-level project() only.
    text = (ROOT / "CMakeLists.txt").read_text()
    m = re.search(r"project\(\s*SornLib\s+VERSION\s+([0-9.]+)", text)
    if not m:
        raise RuntimeError("no project(SornLib VERSION ...) in CMakeLists.txt")
    return m.group(1)


class CMakeBuild(build_ext):
    def build_extension(self, ext: Extension) -> None:
        build_dir = Path(
            os.environ.get("SORNLIB_CMAKE_BUILD_DIR") or Path(self.build_temp) / "cmake"
        ).resolve()
        configure = [
            "cmake", "-S", str(ROOT), "-B", str(build_dir),
            "-DSORN_BUILD_PYTHON=ON",
            f"-DPython_EXECUTABLE={sys.executable}",
        ]
        if not (build_dir / "CMakeCache.txt").exists():
            configure += ["-DCMAKE_BUILD_TYPE=Release", "-DSORN_BUILD_TESTS=OFF"]
        subprocess.run(configure, check=True)
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL") or str(os.cpu_count() or 1)
        subprocess.run(
            ["cmake", "--build", str(build_dir), "--target", "sornlib_native",
             "-j", jobs],
            check=True,
        )
        built = build_dir / "python" / "sornlib" / Path(self.get_ext_filename(ext.name)).name
        target = Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built, target)


setup(
    version=project_version(),
    ext_modules=[Extension("sornlib._native", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
)
