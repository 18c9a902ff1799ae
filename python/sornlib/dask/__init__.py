"""sornlib.dask: identification past one machine, on a Dask cluster.

Every record is what ``sorn --json`` gives for that file. Inputs may be a
list or a Dask bag of paths, a folder (listed here, its entries cut into
partitions of partition_size), a glob, or fsspec URLs
(``file://``, ``memory://``, ``s3://``...), which are read by ranges: the
head, then at most two ranges for the strings, never the whole object.

    >>> from dask.distributed import Client
    >>> import sornlib.dask as sd
    >>> client = Client("tcp://scheduler:8786")
    >>> bag = sd.identify("/archive", partition_size=2000)
    >>> sd.to_dataframe(bag).status.value_counts().compute()
    >>> sd.write_jsonl("/archive", "/shared/out.jsonl")   # resumable

Each worker process loads a pack once and keeps it for every task that
uses it; a custom pack travels to the workers as bytes (one transfer per
worker), so they need no copy of the pack file. The built-in pack travels
as its identity: the workers' sornlib must have the same one.

Computations run on the current Dask scheduler: a ``distributed.Client``
when one is active, else Dask's default for bags.

The package's modules: _pack (the pack on the workers), _read (names into
results), _plan (what each partition holds), _bag (bags and data frames),
_write (partitions written, resumably).
"""

from ._bag import identify, to_dataframe
from ._pack import pack_loads
from ._plan import DEFAULT_PARTITION_SIZE, NameList
from ._write import WorkersLost, WriteSummary, summary_lines, write_csv, write_jsonl

__all__ = [
    "DEFAULT_PARTITION_SIZE",
    "NameList",
    "WorkersLost",
    "WriteSummary",
    "identify",
    "pack_loads",
    "summary_lines",
    "to_dataframe",
    "write_csv",
    "write_jsonl",
]
