"""One Identifier shared by many threads gives the serial answers; batches
stream (names are pulled as the work goes, not listed first), stop cleanly
when left, and pass on what the iterable raises, in its place."""

from __future__ import annotations

import gc
import itertools
import os
import random
import threading
import time
from pathlib import Path

import pytest



def _threads() -> int:
    return len(os.listdir("/proc/self/task"))


def _settled(expected: int, seconds: float = 10) -> int:
    # Threads leave the task list a moment after they are joined.
    deadline = time.monotonic() + seconds
    while _threads() > expected and time.monotonic() < deadline:
        time.sleep(0.01)
    return _threads()


def test_sixteen_threads_share_one_identifier(ident, samples):
    chosen = samples[::3]
    contents = {p: Path(p).read_bytes() for p in chosen}
    serial = {p: ident.identify_path(p).to_dict() for p in chosen}
    failures = []

    def work(seed: int) -> None:
        order = chosen[:]
        random.Random(seed).shuffle(order)
        try:
            for p in order:
                got = (ident.identify_path(p) if seed % 2 else
                       ident.identify_bytes(contents[p], name=p))
                if got.to_dict() != serial[p]:
                    failures.append(p)
        except Exception as e:  # pragma: no cover - reported below
            failures.append(repr(e))

    threads = [threading.Thread(target=work, args=(seed,)) for seed in range(16)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert failures == []


def test_batches_in_several_threads_at_once(ident, samples):
    serial = [r.to_dict() for r in ident.identify_paths(samples, jobs=1)]
    outcomes = [None] * 4

    def run(k: int) -> None:
        outcomes[k] = [r.to_dict() for r in ident.identify_paths(samples, jobs=3)]

    threads = [threading.Thread(target=run, args=(k,)) for k in range(4)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert all(o == serial for o in outcomes)


def test_names_are_pulled_as_the_work_goes(ident, samples):
    pulled = itertools.count()

    def endless():
        for p in itertools.cycle(samples):
            next(pulled)
            yield p

    before = _threads()
    results = ident.identify_paths(endless(), jobs=4)
    taken = [r.path for r in itertools.islice(results, 5000)]
    assert taken == list(itertools.islice(itertools.cycle(samples), 5000))
    ahead = next(pulled) - 5000
    assert ahead < 10000, f"{ahead} names pulled ahead of the results taken"
    results.close()
    assert _settled(before) == before
    with pytest.raises(StopIteration):
        next(results)


def test_a_batch_left_behind_stops_its_threads(ident, samples):
    before = _threads()
    for _ in range(3):
        results = ident.identify_paths(itertools.cycle(samples), jobs=4)
        for _ in itertools.islice(results, 10):
            pass
        del results  # not closed: dropped
        gc.collect()
    assert _settled(before) == before
    with ident.identify_walk(samples[0].rsplit("/", 2)[0], jobs=2) as walk:
        next(walk)
    assert _settled(before) == before


@pytest.mark.parametrize("jobs", [1, 4])
def test_what_the_iterable_raises_comes_in_its_place(ident, samples, jobs):
    def failing():
        yield from samples[:50]
        raise KeyError("lost the listing")

    results = ident.identify_paths(failing(), jobs=jobs)
    got = []
    with pytest.raises(KeyError, match="lost the listing"):
        for r in results:
            got.append(r.path)
    assert got == samples[:50]

    # A name that is no name is an error result in its place; the rest go on.
    got = list(ident.identify_paths(samples[:30] + [None] + samples[:5], jobs=jobs))
    assert [r.path for r in got] == samples[:30] + ["None"] + samples[:5]
    assert got[30].status == "error" and "None" in got[30].error


def test_paths_come_back_as_given(ident, samples, tmp_path):
    odd = tmp_path / "caf\u00e9 \udcff name"  # not UTF-8 on disk: a surrogate escape
    odd.write_bytes(b"%PDF-1.4")
    names = [Path(samples[0]), os.fsencode(samples[1]), str(odd)]
    got = list(ident.identify_paths(names, jobs=2))
    assert [r.path for r in got] == [samples[0], samples[1], str(odd)]
    assert got[2].status == "identified"
    assert ident.identify_path(odd).path == str(odd)
