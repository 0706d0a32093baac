#!/usr/bin/env python3
"""The speed of the Python module's Typist.type_batch against `typolab type`,
and of typolab.dask against one process.

1. Writes MEGABYTES of English-like text (make_corpus.py) and reads its lines
   into a list of str, as a data set's column holds them (not timed).
2. Times pairs of runs, alternating which goes first: type_batch over the
   list in batches of BATCH lines on 2 threads, the conversion of the str
   to and from UTF-8 counted; and `typolab type --seed 1 --threads 2` on the
   file, its output to /dev/null. The figure is the median of the pairs'
   ratios (module / command line), with their spread and the machine's load.
   The module's lines are checked against the command line's once.
3. With --dask: a local cluster of two worker processes (one thread each)
   typing the file with typolab.dask.type_file in blocks of 8 MB, against
   one `typolab type --threads 2` writing to a file, in alternating pairs.

Usage: python_type_batch.py --build BUILD [--megabytes N] [--pairs N]
                            [--batch LINES] [--dask] [--work DIR]
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def timed(function):
    start = time.perf_counter()
    function()
    return time.perf_counter() - start


def command_line_run(program, corpus, output=os.devnull):
    def run():
        with open(corpus, "rb") as stdin, open(output, "wb") as stdout:
            subprocess.run([program, "type", "--seed", "1", "--threads", "2"], stdin=stdin,
                           stdout=stdout, check=True)
    return run


def alternating_pairs(pairs, first, second):
    """The ratios first / second of `pairs` pairs, alternating which runs first."""
    ratios = []
    for pair in range(pairs):
        if pair % 2 == 0:
            a, b = timed(first), timed(second)
        else:
            b, a = timed(second), timed(first)
        ratios.append(a / b)
        print(f"  pair {pair + 1}: {a:.2f} s / {b:.2f} s = {a / b:.3f}", flush=True)
    return ratios


def report(name, ratios):
    load = os.getloadavg()
    print(f"{name}: median {statistics.median(ratios):.3f} (from {min(ratios):.3f} to "
          f"{max(ratios):.3f}, {len(ratios)} pairs); load {load[0]:.2f} {load[1]:.2f} "
          f"{load[2]:.2f}", flush=True)


def type_batches(typist, lines, batch):
    def run():
        for start in range(0, len(lines), batch):
            typist.type_batch(lines[start:start + batch])
    return run


def check_same_bytes(typist, lines, final_newline, program, corpus):
    typed = []
    for start in range(0, len(lines), 100000):
        typed.extend(typist.type_batch(lines[start:start + 100000]))
    with open(corpus, "rb") as stdin:
        expected = subprocess.run([program, "type", "--seed", "1"], stdin=stdin,
                                  stdout=subprocess.PIPE, check=True).stdout
    if ("\n".join(typed) + ("\n" if final_newline else "")).encode() != expected:
        sys.exit("python_type_batch: the module's typing differs from the command line's")


def dask_pairs(arguments, program, corpus, work):
    import distributed  # pylint: disable=import-outside-toplevel
    import typolab.dask  # pylint: disable=import-outside-toplevel
    cluster = distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                       dashboard_address=None, silence_logs=40)
    try:
        with distributed.Client(cluster) as client:
            output = os.path.join(work, "dask.out")

            def on_cluster():
                typolab.dask.type_file(client, corpus, output, seed=1, block_size=8 << 20)
            ratios = alternating_pairs(arguments.pairs, on_cluster,
                                       command_line_run(program, corpus,
                                                        os.path.join(work, "one.out")))
            with open(output, "rb") as a, open(os.path.join(work, "one.out"), "rb") as b:
                if a.read() != b.read():
                    sys.exit("python_type_batch: the cluster's typing differs")
        report("typolab.dask (2 workers) / typolab type --threads 2", ratios)
    finally:
        cluster.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--megabytes", type=int, default=100)
    parser.add_argument("--pairs", type=int, default=5)
    parser.add_argument("--batch", type=int, default=100000)
    parser.add_argument("--dask", action="store_true")
    parser.add_argument("--work")
    arguments = parser.parse_args()
    build = os.path.abspath(arguments.build)
    sys.path.insert(0, os.path.join(build, "python"))
    os.environ["PYTHONPATH"] = os.path.join(build, "python")
    import typolab  # pylint: disable=import-outside-toplevel
    program = os.path.join(build, "typolab")
    work = arguments.work or tempfile.mkdtemp(prefix="python-type-batch-")
    try:
        corpus = os.path.join(work, "corpus.txt")
        subprocess.run([sys.executable, os.path.join(HERE, "make_corpus.py"), corpus,
                        str(arguments.megabytes)], check=True)
        with open(corpus, encoding="utf-8") as text:
            lines = text.read().split("\n")
        final_newline = lines[-1] == ""
        if final_newline:
            lines.pop()
        typist = typolab.Typist(seed=1, threads=2)
        check_same_bytes(typist, lines, final_newline, program, corpus)
        print(f"{arguments.megabytes} MB, {len(lines)} lines, batches of {arguments.batch}",
              flush=True)
        ratios = alternating_pairs(arguments.pairs, type_batches(typist, lines, arguments.batch),
                                   command_line_run(program, corpus))
        report("type_batch / typolab type (2 threads)", ratios)
        if arguments.dask:
            dask_pairs(arguments, program, corpus, work)
    finally:
        if not arguments.work:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
