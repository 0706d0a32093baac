#!/usr/bin/env python3
"""The wall time of `typolab fit --learned-keys` on one thread and on two.

1. Takes the pairs of --pairs (lines 'wanted<TAB>typed'), every --every-th
   line (1 by default: all), or else makes them: the sample article's letter
   runs typed by `typolab type --seed 1 --copies 3 --field 2` at QWERTY with
   swaps.
2. Times `typolab fit --errors-only --layout qwerty --swaps --learned-keys
   FILE` (and --insertions --undouble with --full) on them with --threads 1
   and --threads 2, alternating which goes first, R rounds (2 by default);
   the parameters written and the learned keys files must be the same bytes
   (the file's own name aside).
3. Prints every time, the median of each, and the median of the rounds'
   ratios (one thread / two).

Usage: fit_threads.py --program PATH [--pairs FILE] [--every K] [--full] [--rounds R]
"""

import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ARTICLE = os.path.join(HERE, "..", "sample", "TalvoVision.txt")
TYPIST = "layout = qwerty\nP_swap = 0.02\n"


def make_pairs(program, work, path):
    """Writes pairs of the sample article's words and their typings to `path`."""
    parameters = os.path.join(work, "typist.txt")
    with open(parameters, "w") as out:
        out.write(TYPIST)
    with open(ARTICLE, encoding="utf-8") as article:
        words = [w.lower() for w in re.findall(r"[A-Za-z]+", article.read())]
    table = "".join("%s\t%s\n" % (w, w) for w in words)
    typed = subprocess.run([program, "type", "--seed", "1", "--copies", "3", "--field", "2",
                            "--parameters", parameters], input=table, capture_output=True,
                           text=True, check=True).stdout
    with open(path, "w") as out:
        out.write(typed)


def take_pairs(source, every, path):
    with open(source) as lines, open(path, "w") as out:
        out.write("".join(line for i, line in enumerate(lines) if i % every == 0))


def fit(command, keys, pairs):
    """Runs the fit; returns its wall time, its output and its keys file."""
    start = time.perf_counter()
    result = subprocess.run(command + ["--learned-keys", keys, pairs], capture_output=True,
                            text=True)
    elapsed = time.perf_counter() - start
    if result.returncode != 0:
        sys.exit("fit_threads: %s failed (status %d): %s"
                 % (" ".join(command), result.returncode, result.stderr))
    with open(keys) as written:
        return elapsed, result.stdout.replace(keys, "KEYS"), written.read()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--pairs", help="fit these pairs (default: typings of the article)")
    parser.add_argument("--every", type=int, default=1, help="take every K-th pair")
    parser.add_argument("--full", action="store_true", help="with --insertions --undouble")
    parser.add_argument("--rounds", type=int, default=2)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="fit-threads") as work:
        pairs = os.path.join(work, "pairs.txt")
        if args.pairs:
            take_pairs(args.pairs, args.every, pairs)
        else:
            make_pairs(args.program, work, pairs)
        command = [args.program, "fit", "--errors-only", "--layout", "qwerty", "--swaps"]
        if args.full:
            command += ["--insertions", "--undouble"]
        times, made = {1: [], 2: []}, {}
        for round_number in range(args.rounds):
            order = (1, 2) if round_number % 2 == 0 else (2, 1)
            for threads in order:
                keys = os.path.join(work, "keys%d.txt" % threads)
                seconds, output, rows = fit(command + ["--threads", str(threads)], keys, pairs)
                times[threads].append(seconds)
                made[threads] = (output, rows.replace(keys, "KEYS"))
                print("round %d, --threads %d: %.2f s" % (round_number + 1, threads, seconds),
                      flush=True)
            if made[1] != made[2]:
                sys.exit("fit_threads: the fits of 1 and 2 threads differ")
        ratios = [one / two for one, two in zip(times[1], times[2])]
        count = sum(1 for _ in open(pairs))
        print("median wall time on %d pairs: %.2f s on 1 thread, %.2f s on 2" %
              (count, statistics.median(times[1]), statistics.median(times[2])))
        print("median ratio 1 thread / 2 threads: %.2f (%d rounds, %d cores)" %
              (statistics.median(ratios), args.rounds, os.cpu_count()))


if __name__ == "__main__":
    main()
