#!/usr/bin/env python3
"""The speed of `typolab type` against `LC_ALL=C wc -w` and against the
per-word floor (word_floor.cc), and its peak memory.

1. Writes 100 MB of English-like text (make_corpus.py: 5 to 20 words a
   line), and a large file made of copies of it (1 GB by default: the same
   vocabulary).
2. Times pairs of runs on the 100 MB file, `typolab type --seed 1` and
   `wc -w`, then `typolab type --seed 1` and the floor filter (word_floor.cc,
   compiled here with c++ -O2: 1 MiB blocks, letter runs, one xorshift draw
   per letter), each with its output to /dev/null, alternating which goes
   first; each figure is the median of the pairs' ratios of CPU time (user +
   system of the child), with the smallest and largest, and beside it the
   ratio of the two programs' median CPU times. The typing runs on one
   thread (--threads 1), as the two others do. The load average is printed
   before and after.
3. The peak resident memory of `typolab type` on the 100 MB and on the large
   file, and their ratio.

The peak is measured by GNU time (apt-get install time): the peak that a
child of this script reports through wait4 would include the script's own
pages, which the child shares until it runs the program.

Usage: typolab_speed.py --program PATH [--pairs N] [--large-copies K] [--work DIR]
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


GNU_TIME = "/usr/bin/time"


def run(command, input_path):
    """Runs `command` on `input_path`, output to /dev/null; returns its CPU
    time (user + system) in seconds."""
    with open(input_path, "rb") as stdin, open(os.devnull, "wb") as stdout:
        before = os.times()
        status = subprocess.call(command, stdin=stdin, stdout=stdout,
                                 env=dict(os.environ, LC_ALL="C"))
        after = os.times()
        elapsed = (after.children_user - before.children_user +
                   after.children_system - before.children_system)
    if status != 0:
        sys.exit("typolab_speed: %s failed (status %d)" % (command[0], status))
    return elapsed


def peak_memory(command, input_path, work):
    """The peak resident memory of `command` on `input_path` in KB."""
    report = os.path.join(work, "peak")
    with open(input_path, "rb") as stdin, open(os.devnull, "wb") as stdout:
        subprocess.run([GNU_TIME, "-f", "%M", "-o", report] + command, stdin=stdin,
                       stdout=stdout, check=True)
    with open(report) as text:
        return int(text.read().split()[-1])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--pairs", type=int, default=11)
    parser.add_argument("--large-copies", type=int, default=10)
    parser.add_argument("--work", default=None)
    args = parser.parse_args()
    if not os.access(GNU_TIME, os.X_OK):
        sys.exit("typolab_speed: GNU time is needed (apt-get install time)")
    program = os.path.abspath(args.program)
    work = tempfile.mkdtemp(prefix="typolab-speed.", dir=args.work)
    try:
        corpus = os.path.join(work, "corpus.txt")
        subprocess.run([sys.executable, os.path.join(HERE, "make_corpus.py"), corpus, "100"],
                       check=True)
        floor = os.path.join(work, "word_floor")
        subprocess.run(["c++", "-O2", "-o", floor, os.path.join(HERE, "word_floor.cc")],
                       check=True)
        typolab = [program, "type", "--seed", "1", "--threads", "1"]
        with open("/proc/loadavg") as load:
            print("load before: %s" % load.read().split()[0])
        for name, other in (("LC_ALL=C wc -w", ["wc", "-w"]), ("the floor filter", [floor])):
            ratios = []
            typolab_times, other_times = [], []
            for pair in range(args.pairs):
                order = [typolab, other] if pair % 2 == 0 else [other, typolab]
                times = {id(command): run(command, corpus) for command in order}
                t_typolab, t_other = times[id(typolab)], times[id(other)]
                ratios.append(t_typolab / t_other)
                typolab_times.append(t_typolab)
                other_times.append(t_other)
                print("pair %2d: typolab %.3f s, %s %.3f s, ratio %.2f"
                      % (pair + 1, t_typolab, name, t_other, t_typolab / t_other))
            print("median ratio typolab type / %s on 100 MB (CPU): %.2f (min %.2f, max %.2f, "
                  "%d pairs)" % (name, statistics.median(ratios), min(ratios), max(ratios),
                                 args.pairs))
            print("ratio of the median CPU times: %.2f (typolab %.3f s, %s %.3f s)"
                  % (statistics.median(typolab_times) / statistics.median(other_times),
                     statistics.median(typolab_times), name, statistics.median(other_times)))
        with open("/proc/loadavg") as load:
            print("load after: %s" % load.read().split()[0])
        small_peak = peak_memory(typolab, corpus, work)
        large = os.path.join(work, "large.txt")
        with open(large, "wb") as out:
            for _ in range(args.large_copies):
                with open(corpus, "rb") as part:
                    shutil.copyfileobj(part, out, 1 << 22)
        os.remove(corpus)
        large_peak = peak_memory(typolab, large, work)
        print("peak memory: %d KB at 100 MB, %d KB at %d MB: ratio %.3f"
              % (small_peak, large_peak, 100 * args.large_copies, large_peak / small_peak))
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
