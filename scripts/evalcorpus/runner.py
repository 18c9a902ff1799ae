"""The evaluation corpus: running the tools, the families and their work folders."""
import os
import shlex
import subprocess
import sys
import threading

from evalcorpus.labels import FORMATS

EPOCH = 1700000000
BASE_ENV = dict(os.environ, SOURCE_DATE_EPOCH=str(EPOCH), TZ="UTC", LC_ALL="C.UTF-8",
                PYTHONHASHSEED="0", DEBIAN_FRONTEND="noninteractive", HOME="/tmp",
                # Debian's interpreter and tools first: another python3 on PATH lacks Debian's modules.
                PATH="/usr/sbin:/usr/bin:/sbin:/bin:" + os.environ.get("PATH", ""))


# ---------------------------------------------------------------------------
# Running tools


class Failed(Exception):
    pass


class Corpus:
    def __init__(self, out, jobs):
        self.out = out
        self.jobs = jobs
        self.labels = []  # (relative path, group, made)
        self.failures = []
        self.lock = threading.Lock()
        self.work = os.path.join(out, ".work")
        self.src = os.path.join(self.work, "src")

    def record(self, path, group, made):
        with self.lock:
            self.labels.append((os.path.relpath(path, self.out), group, made))

    def fail(self, what, why):
        with self.lock:
            self.failures.append((what, why))
        print("  failed: %s: %s" % (what, why.strip().splitlines()[-1] if why.strip() else "?"),
              file=sys.stderr)


class Family:
    """One family's work folder and the variants it makes."""

    def __init__(self, corpus, name):
        self.corpus = corpus
        self.name = name
        self.dir = os.path.join(corpus.work, name)
        os.makedirs(self.dir, exist_ok=True)
        self.src = corpus.src
        self.count = 0

    def sh(self, cmd, cwd=None, timeout=300):
        p = subprocess.run(["bash", "-c", "set -eo pipefail; " + cmd], cwd=cwd or self.dir,
                           env=BASE_ENV, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                           timeout=timeout)
        if p.returncode != 0:
            raise Failed("%s: exit %d: %s" % (cmd[:200], p.returncode, p.stderr.decode("utf-8", "replace")[-800:]))
        return p.stdout

    def add(self, group, name, made, src=None):
        """Copies the made file (`src`, default `name`, in the work folder)
        into the corpus as OUT/group/name, labelled with `group`; the work
        file stays for the variants made from it."""
        assert group in FORMATS, group
        path = os.path.join(self.dir, src or name)
        if not os.path.isfile(path) or os.path.getsize(path) == 0:
            raise Failed("%s was not made" % (src or name))
        dest_dir = os.path.join(self.corpus.out, group)
        os.makedirs(dest_dir, exist_ok=True)
        dest = os.path.join(dest_dir, name)
        if os.path.exists(dest):
            raise Failed("%s made twice" % dest)
        # cp keeps the holes of sparse disk images.
        subprocess.run(["cp", "--sparse=always", path, dest], check=True)
        self.corpus.record(dest, group, made)
        self.count += 1

    def make(self, group, name, cmd, made=None, src=None):
        """Runs `cmd` (which writes `src` or `name` in the work folder) and adds
        the result; a failure is reported and the variant left out."""
        try:
            self.sh(cmd)
            self.add(group, name, made or cmd, src)
        except (Failed, subprocess.TimeoutExpired, OSError) as e:
            self.corpus.fail("%s/%s" % (group, name), str(e))

    def make_py(self, group, name, made, fn):
        """Calls fn(path) to write the file with a Python library."""
        try:
            fn(os.path.join(self.dir, name))
            self.add(group, name, made)
        except Exception as e:  # any library error: report, go on
            self.corpus.fail("%s/%s" % (group, name), "%s: %s" % (type(e).__name__, e))

    def path(self, *parts):
        return os.path.join(self.dir, *parts)


FAMILIES = []


def family(name, packages=()):
    def deco(fn):
        FAMILIES.append((name, fn, packages))
        return fn
    return deco


def q(s):
    return shlex.quote(s)


def install(packages):
    missing = []
    for p in sorted(set(packages)):
        r = subprocess.run(["dpkg-query", "-W", "-f=${Status}", p], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        if b"ok installed" not in r.stdout:
            missing.append(p)
    if not missing:
        return
    print("installing: " + " ".join(missing), file=sys.stderr)
    cmd = ["apt-get", "-o", "DPkg::Lock::Timeout=1800", "install", "-y", "--no-install-recommends"] + missing
    if os.geteuid() != 0:
        cmd = ["sudo"] + cmd
    if subprocess.run(cmd, env=BASE_ENV, stdout=subprocess.DEVNULL).returncode != 0:
        # One missing package must not stop the others: install one by one.
        for p in missing:
            subprocess.run(cmd[:-len(missing)] + [p], env=BASE_ENV, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
