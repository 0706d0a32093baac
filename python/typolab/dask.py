"""A large file typed on a Dask cluster, byte for byte as one `typolab type`
types it: the file cut into blocks at newlines, each block typed by a task
through the module from its first line's number (as --first-line), each
task writing its own part file, the parts joined in order.

    from distributed import Client
    import typolab, typolab.dask
    with Client(...) as client:
        typolab.dask.type_file(client, "corpus.txt", "typed.txt", seed=7,
                               trace="typed.trace.jsonl")

The workers read the input and write the parts in folders they share with
the caller (one machine, or a shared file system). Every typing option of
Typist.type (field, json_key, word_rate, keep, type_everything, copy) is
passed on.
"""

import os
import shutil
import tempfile

import typolab

__all__ = ["type_file", "block_bounds"]

_READ_SIZE = 1 << 20


def block_bounds(path, block_size):
    """The blocks of the file at path as (start, end, first_line): each ends
    just after the first newline at or past block_size bytes from its start
    (the last block at the end of the file), first_line the number (from 1)
    of its first line in the whole file."""
    if block_size < 1:
        raise ValueError("block_size must be at least 1")
    blocks = []
    start, first_line, lines, position = 0, 1, 0, 0
    with open(path, "rb") as source:
        while True:
            chunk = source.read(_READ_SIZE)
            if not chunk:
                break
            offset = 0
            while True:
                search = max(start + block_size - 1 - position, offset)
                newline = chunk.find(b"\n", search) if search < len(chunk) else -1
                if newline < 0:
                    lines += chunk.count(b"\n", offset)
                    break
                lines += chunk.count(b"\n", offset, newline + 1)
                end = position + newline + 1
                blocks.append((start, end, first_line))
                first_line, lines, start, offset = first_line + lines, 0, end, newline + 1
            position += len(chunk)
    if start < position:
        blocks.append((start, position, first_line))
    return blocks


def _type_block(typist, path, block, part, with_trace, options):
    """Types one block of the file into the part file (and its trace beside
    it, part + ".trace"); returns the part's path."""
    start, end, first_line = block
    with open(path, "rb") as source:
        source.seek(start)
        data = source.read(end - start)
    typed = typist.type(data, first_line=first_line, trace=with_trace, **options)
    trace = b""
    if with_trace:
        typed, trace = typed
    with open(part, "wb") as out:
        out.write(typed)
    if with_trace:
        with open(part + ".trace", "wb") as out:
            out.write(trace)
    return part


def _join(parts, output):
    with open(output, "wb") as out:
        for part in parts:
            with open(part, "rb") as source:
                shutil.copyfileobj(source, out, _READ_SIZE)


def type_file(client, path, output, *, seed=None, parameters=None, trace=None,
              block_size=64 << 20, part_folder=None, timeout=None, **options):
    """Types the file at path into output on the cluster of client (a
    distributed.Client), as `typolab type --seed SEED [--trace TRACE] path`
    would; returns the seed (taken from the clock when None).

    parameters: a typolab.Parameters or None; trace: a path for the trace,
    or None; block_size: the bytes of a block, each one task; part_folder:
    where the tasks write their parts (default: a new folder beside output,
    removed afterwards); timeout: the seconds to wait for the tasks (None:
    no bound). A task that fails raises its error here, typolab.Error for a
    line that cannot be typed (numbered as in the whole file)."""
    typist = typolab.Typist(parameters, seed=seed, threads=1)
    blocks = block_bounds(path, block_size)
    own_folder = part_folder is None
    if own_folder:
        part_folder = tempfile.mkdtemp(prefix=".typolab-parts-",
                                       dir=os.path.dirname(os.path.abspath(output)))
    try:
        futures = [
            client.submit(_type_block, typist, os.path.abspath(path), block,
                          os.path.join(part_folder, f"part-{index:06d}"), trace is not None,
                          options, pure=False)
            for index, block in enumerate(blocks)]
        parts = client.gather(futures) if timeout is None else _gather(client, futures, timeout)
        _join(parts, output)
        if trace is not None:
            _join([part + ".trace" for part in parts], trace)
    finally:
        if own_folder:
            shutil.rmtree(part_folder, ignore_errors=True)
    return typist.seed


def _gather(client, futures, timeout):
    from distributed import wait  # pylint: disable=import-outside-toplevel
    try:
        wait(futures, timeout=timeout)
    except TimeoutError:
        client.cancel(futures)
        raise
    return client.gather(futures)
