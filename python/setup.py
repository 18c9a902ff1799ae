"""Builds sornlib's extension module with CMake, from the repository around
this folder: the C++ face, the built-in pack (compiled by sorn-pack) and
the module, target sornlib_native of the option SORN_BUILD_PYTHON.

SORNLIB_CMAKE_BUILD_DIR names a CMake build folder to use (and keep) instead
of one under build/; CMAKE_BUILD_PARALLEL_LEVEL the number of compile jobs.
"""

import importlib.util
import os
import re
import shutil
import subprocess
import sys
import sysconfig
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent


def project_version() -> str:
    # The version lives in the top-level project() only.
    text = (ROOT / "CMakeLists.txt").read_text()
    m = re.search(r"project\(\s*SornLib\s+VERSION\s+([0-9.]+)", text)
    if not m:
        raise RuntimeError("no project(SornLib VERSION ...) in CMakeLists.txt")
    return m.group(1)


DEBIAN_VENV = ("/usr/bin/python3 -m venv --system-site-packages .venv && "
               ".venv/bin/pip install --no-build-isolation ./python")


def require_build_tools() -> None:
    """Stops with the real cause when this interpreter cannot build the
    package (pip would report only `invalid command 'bdist_wheel'` or a
    CMake error deep in its log)."""
    missing = []
    for module in ("setuptools", "wheel"):  # wheel gives setuptools its bdist_wheel
        if importlib.util.find_spec(module) is None:
            missing.append(f"the {module} module")
    include = sysconfig.get_paths().get("include") or ""
    if not (Path(include) / "Python.h").is_file():
        missing.append(f"the C headers (no Python.h in {include or 'its include folder'})")
    if shutil.which("cmake") is None:
        missing.append("cmake on PATH")
    if missing:
        base = getattr(sys, "_base_executable", sys.executable)
        venv_of = f" (a venv of {base})" if sys.prefix != sys.base_prefix else ""
        sys.exit(
            f"error: sornlib cannot be built for {sys.executable}{venv_of} "
            f"(Python {sys.version.split()[0]}): it lacks {' and '.join(missing)}. "
            "Debian's python3 has it all once scripts/install-deps --python has run; "
            f"install with: {DEBIAN_VENV}"
        )


def build_with_progress(command: list) -> None:
    """Runs the CMake build, its output passed on (pip shows it with -v or on
    a failure), and a line of progress on the terminal meanwhile: pip keeps
    a build's output to itself, and the build takes about a minute."""
    try:
        tty = open("/dev/tty", "w")
    except OSError:
        tty = None
    step = re.compile(rb"^\[\s*(\d+)%\]\s*(.*)")
    with subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT) as run:
        for line in run.stdout:
            sys.stdout.buffer.write(line)
            m = step.match(line)
            if tty and m:
                what = m.group(2).decode("utf-8", "replace").strip()
                source = re.search(r"\.dir/(.+?)\.o$", what)
                what = ("compiling " + source.group(1) if source else what)[:60]
                tty.write(f"\r\033[Ksornlib: building, {int(m.group(1)):3d}% {what}")
                tty.flush()
        sys.stdout.flush()
    if tty:
        tty.write("\r\033[K")
        tty.close()
    if run.returncode != 0:
        raise subprocess.CalledProcessError(run.returncode, command)


require_build_tools()

from setuptools import Extension, setup  # noqa: E402  (after the check of what it needs)
from setuptools.command.build_ext import build_ext  # noqa: E402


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
        build_with_progress(
            ["cmake", "--build", str(build_dir), "--target", "sornlib_native", "-j", jobs])
        built = build_dir / "python" / "sornlib" / Path(self.get_ext_filename(ext.name)).name
        target = Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built, target)


setup(
    version=project_version(),
    ext_modules=[Extension("sornlib._native", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
)
