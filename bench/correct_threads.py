#!/usr/bin/env python3
"""The wall time of `typolab correct` on one thread and on two.

1. Makes the typed words: the sample article's letter runs, one a line,
   typed by `typolab type --seed 1 --copies K` (each copy from draws of its
   own), the first N lines (2,000 by default).
2. Times `typolab correct --lexicon LEXICON --top 5` on them with
   --threads 1 and --threads 2, alternating which goes first, R rounds
   (3 by default), output to a file; the two outputs must be the same bytes.
3. Prints every time, the median of each, and the median of the rounds'
   ratios (one thread / two).

Usage: correct_threads.py --program PATH [--lexicon FILE] [--words N] [--rounds R]
"""

import argparse
import filecmp
import math
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ARTICLE = os.path.join(HERE, "..", "sample", "TalvoVision.txt")


def make_typed_words(program, count, path):
    """Writes `count` typed words of the sample article to `path`."""
    with open(ARTICLE, encoding="utf-8") as article:
        words = re.findall(r"[A-Za-z]+", article.read())
    copies = math.ceil(count / len(words))
    typed = subprocess.run([program, "type", "--seed", "1", "--copies", str(copies)],
                           input="\n".join(words) + "\n", capture_output=True, text=True,
                           check=True).stdout.splitlines()
    with open(path, "w") as out:
        out.write("\n".join(typed[:count]) + "\n")


def run(command, input_path, output_path):
    """Runs `command` on `input_path`; returns the wall time in seconds."""
    with open(input_path, "rb") as stdin, open(output_path, "wb") as stdout:
        start = time.perf_counter()
        status = subprocess.call(command, stdin=stdin, stdout=stdout, stderr=subprocess.DEVNULL)
        elapsed = time.perf_counter() - start
    if status != 0:
        sys.exit("correct_threads: %s failed (status %d)" % (" ".join(command), status))
    return elapsed


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--lexicon", default="/usr/share/dict/words")
    parser.add_argument("--words", type=int, default=2000)
    parser.add_argument("--rounds", type=int, default=3)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="correct-threads") as work:
        typed = os.path.join(work, "typed")
        make_typed_words(args.program, args.words, typed)
        times = {1: [], 2: []}
        for round_number in range(args.rounds):
            order = (1, 2) if round_number % 2 == 0 else (2, 1)
            for threads in order:
                command = [args.program, "correct", "--lexicon", args.lexicon, "--top", "5",
                           "--threads", str(threads)]
                seconds = run(command, typed, os.path.join(work, "out%d" % threads))
                times[threads].append(seconds)
                print("round %d, --threads %d: %.2f s" % (round_number + 1, threads, seconds))
            if not filecmp.cmp(os.path.join(work, "out1"), os.path.join(work, "out2"),
                               shallow=False):
                sys.exit("correct_threads: the outputs of 1 and 2 threads differ")
        ratios = [one / two for one, two in zip(times[1], times[2])]
        print("median wall time on %d typed words: %.2f s on 1 thread, %.2f s on 2" %
              (args.words, statistics.median(times[1]), statistics.median(times[2])))
        print("median ratio 1 thread / 2 threads: %.2f (%d rounds, %d cores)" %
              (statistics.median(ratios), args.rounds, os.cpu_count()))


if __name__ == "__main__":
    main()
