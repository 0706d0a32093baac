#!/usr/bin/env python3
"""typolab against the one built from an earlier commit: same bytes, and the
time of each subcommand side by side.

For each workload (below) both programs run on the same input; their
standard output and standard error must be the same bytes, or the script
stops with status 1 naming the workload. Then, unless --check-only, pairs of
runs alternate which program goes first, and each workload's figure is the
median of the pairs' ratios (new / old, CPU time of the child) with the
smallest and largest ratio.

Workloads, on the ring and on QWERTY with swaps where it says so:
  type      typolab type --seed 1 on a corpus of --megabytes MB (make_corpus.py)
  score     score 20,000 pairs (QWERTY, swaps)
  fit       fit on the same 20,000 pairs (QWERTY, swaps)
  correct   300 typed words against 100,000 words, without and with swaps
            (one thread)

Usage: typolab_against.py --old PATH --new PATH [--pairs N] [--megabytes M]
                          [--check-only] [--work DIR]
"""

import argparse
import os
import resource
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
WORDS = "/usr/share/dict/american-english-large"  # Debian's wamerican-large


def run(program, arguments, stdin_path):
    """Runs the program; returns (stdout, stderr, status, CPU seconds)."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    with open(stdin_path, "rb") as stdin:
        done = subprocess.run([program] + arguments, stdin=stdin, capture_output=True)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return done.stdout, done.stderr, done.returncode, cpu


def write(path, text):
    with open(path, "w") as out:
        out.write(text)
    return path


def letter_words(limit):
    words = []
    with open(WORDS, encoding="utf-8", errors="replace") as source:
        for line in source:
            word = line.strip().lower()
            if word.isascii() and word.isalpha() and word not in words[-1:]:
                words.append(word)
    words = sorted(set(words))
    step = max(1, len(words) // limit)
    return words[::step][:limit]


def prepare(work, new, megabytes):
    """Writes the inputs; returns the workloads as (name, arguments, stdin)."""
    empty = write(os.path.join(work, "empty"), "")
    corpus = os.path.join(work, "corpus.txt")
    if not os.path.exists(corpus):
        subprocess.run([sys.executable, os.path.join(HERE, "make_corpus.py"), corpus,
                        str(megabytes)], check=True)
    swaps = write(os.path.join(work, "swaps.parameters"),
                  "P_hit = 0.9\nP_swap = 0.02\nlayout = qwerty\n")
    lexicon = write(os.path.join(work, "lexicon.txt"), "\n".join(letter_words(100000)) + "\n")
    wanted = letter_words(2000)
    wanted_file = write(os.path.join(work, "wanted.txt"), "\n".join(wanted) + "\n")
    typed = subprocess.run([new, "type", "--seed", "7", "--copies", "10", "--parameters", swaps,
                            wanted_file], capture_output=True, check=True).stdout.decode()
    typed_lines = typed.split("\n")[:-1]
    pairs = write(os.path.join(work, "pairs.tsv"),
                  "".join(f"{w}\t{t}\n" for w, t in zip((w for w in wanted for _ in range(10)),
                                                         typed_lines)))
    some_typed = write(os.path.join(work, "typed.txt"), "\n".join(typed_lines[::67][:300]) + "\n")
    return [
        ("type", ["type", "--seed", "1", "--threads", "1", corpus], empty),
        ("score", ["score", "--parameters", swaps, pairs], empty),
        ("fit", ["fit", "--parameters", swaps, pairs], empty),
        ("correct", ["correct", "--threads", "1", "--lexicon", lexicon, some_typed], empty),
        ("correct with swaps", ["correct", "--threads", "1", "--parameters", swaps,
                                "--lexicon", lexicon, some_typed], empty),
    ]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--old", required=True)
    parser.add_argument("--new", required=True)
    parser.add_argument("--pairs", type=int, default=11)
    parser.add_argument("--megabytes", type=int, default=100)
    parser.add_argument("--check-only", action="store_true")
    parser.add_argument("--work")
    options = parser.parse_args()
    if not os.path.exists(WORDS):
        print(f"typolab_against: no {WORDS} (apt-get install wamerican-large)", file=sys.stderr)
        return 2
    work = options.work or tempfile.mkdtemp(prefix="typolab-against-")
    os.makedirs(work, exist_ok=True)
    workloads = prepare(work, options.new, options.megabytes)
    for name, arguments, stdin in workloads:
        old = run(options.old, arguments, stdin)
        new = run(options.new, arguments, stdin)
        if old[:3] != new[:3]:
            print(f"typolab_against: {name}: the outputs differ", file=sys.stderr)
            return 1
        print(f"{name}: same output ({len(new[0])} bytes, status {new[2]})")
    if options.check_only:
        return 0
    with open("/proc/loadavg") as load:
        print(f"load before timing: {load.read().split()[0]}")
    print(f"{'workload':20} {'new/old median':>15} {'min':>7} {'max':>7}  old s   new s")
    for name, arguments, stdin in workloads:
        ratios, olds, news = [], [], []
        for pair in range(options.pairs):
            order = [options.old, options.new] if pair % 2 == 0 else [options.new, options.old]
            times = {program: run(program, arguments, stdin)[3] for program in order}
            olds.append(times[options.old])
            news.append(times[options.new])
            ratios.append(times[options.new] / times[options.old])
        print(f"{name:20} {statistics.median(ratios):15.3f} {min(ratios):7.3f} {max(ratios):7.3f}"
              f"  {statistics.median(olds):5.2f}  {statistics.median(news):5.2f}")
    with open("/proc/loadavg") as load:
        print(f"load after timing: {load.read().split()[0]}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
