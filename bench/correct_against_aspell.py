#!/usr/bin/env python3
"""`typolab correct` against GNU Aspell, per typed word, on the same word
lists and the same real misspellings.

1. Word lists, each word folded to lower case and kept when it is letters
   a-z: every k-th word of wamerican-large (about 10,000 words), all of
   wamerican-large (about 130,000) and all of wamerican-insane (about
   490,000). Each is also made an Aspell master dictionary
   (`aspell --lang=en create master`).
2. Typed words: the misspellings of codespell's dictionary with one
   correction, both sides letters a-z (folded), a fixed sample of --words of
   them (every k-th in sorted order).
3. For each list and each parameter set (the defaults, and the typist
   fitted to real misspellings with every error kind: QWERTY, swaps,
   inserted keys, dropped doubles; the values of docs/evaluation.md,
   "Inserted keys and dropped doubles"), --rounds rounds, each alternating
   which program goes first, of
     typolab correct --lexicon LIST --threads 1 --top 5 [--parameters FILE]
     aspell -a --sug-mode=normal --lang=en --master=LIST.rws
   on the typed words and on an empty input; the CPU time (user + system)
   of the empty input, the reading of the list, is taken out, and a
   round's figure is the rest over the number of typed words. Each line
   prints the medians of the rounds' figures, their ratio (typolab /
   Aspell) and, per program, the growth from the smallest list to the
   largest.

Needs aspell, aspell-en, codespell, wamerican-large and wamerican-insane
(apt-get install aspell aspell-en codespell wamerican-large
wamerican-insane).

Usage: correct_against_aspell.py --program PATH [--words N] [--rounds R]
                                 [--lists NAMES] [--work DIR]
"""

import argparse
import os
import resource
import statistics
import subprocess
import sys
import tempfile

from word_lists import letter_words

CODESPELL = "/usr/lib/python3/dist-packages/codespell_lib/data/dictionary.txt"
LARGE = "/usr/share/dict/american-english-large"  # wamerican-large
INSANE = "/usr/share/dict/american-english-insane"  # wamerican-insane
SMALL_WORDS = 10000

# The typist fitted on codespell's training pairs with every error kind
# (docs/evaluation.md, "Inserted keys and dropped doubles"), rounded as
# there; the table's weight takes what the other two leave.
FITTED = """layout = qwerty
P_hit = 0.988
deg_kb = 1.24
P_moveOn = 0.998
deg_sp = 53.0
P_swap = 0.011
P_undouble = 0.104
P_insert = 0.0188
insert_next = 0.19
insert_near = 0.004
insert_table = 0.806
"""




def every_kth(items, count):
    step = max(1, len(items) // count)
    return items[::step][:count]


def misspellings(count):
    """A fixed sample of codespell's misspellings with one a-z correction."""
    typos = set()
    with open(CODESPELL, encoding="utf-8") as lines:
        for line in lines:
            if "->" not in line:
                continue
            typo, corrections = line.strip().split("->", 1)
            fixes = [f.strip() for f in corrections.split(",") if f.strip()]
            typo = typo.strip().lower()
            if len(fixes) != 1 or typo == fixes[0].lower():
                continue
            if all(w.isascii() and w.isalpha() for w in (typo, fixes[0])):
                typos.add(typo)
    return every_kth(sorted(typos), count)


def write(path, lines):
    with open(path, "w") as out:
        out.write("".join(line + "\n" for line in lines))
    return path


def make_list(work, name, words):
    """Writes the list and its Aspell master; returns (list, master)."""
    path = write(os.path.join(work, name + ".txt"), words)
    master = os.path.join(work, name + ".rws")
    if not os.path.exists(master):
        with open(path, "rb") as stdin:
            subprocess.run(["aspell", "--lang=en", "create", "master", master], stdin=stdin,
                           check=True)
    return path, master


def cpu_time(command, input_path):
    """Runs `command` on `input_path`, output discarded; its CPU seconds."""
    with open(input_path, "rb") as stdin:
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        status = subprocess.call(command, stdin=stdin, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if status != 0:
        sys.exit("correct_against_aspell: %s failed (status %d)" % (" ".join(command), status))
    return (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def per_word(command, typed, empty, count):
    """The CPU time of `command` per typed word, the empty input's taken out."""
    return (cpu_time(command, typed) - cpu_time(command, empty)) / count


def measure(commands, inputs, empty, count, rounds):
    """Medians of the per-word times of both commands over alternating rounds."""
    times = ([], [])
    for round_number in range(rounds):
        order = (0, 1) if round_number % 2 == 0 else (1, 0)
        for which in order:
            times[which].append(per_word(commands[which], inputs[which], empty, count))
    return statistics.median(times[0]), statistics.median(times[1])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--words", type=int, default=300)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--lists", default="10k,130k,490k")
    parser.add_argument("--work")
    args = parser.parse_args()
    for needed in (CODESPELL, LARGE, INSANE):
        if not os.path.exists(needed):
            sys.exit("correct_against_aspell: %s is missing (apt-get install aspell aspell-en "
                     "codespell wamerican-large wamerican-insane)" % needed)
    program = os.path.abspath(args.program)
    with tempfile.TemporaryDirectory(prefix="correct-aspell") as temporary:
        work = args.work or temporary
        os.makedirs(work, exist_ok=True)
        large = letter_words(LARGE)
        sources = {"10k": lambda: every_kth(large, SMALL_WORDS), "130k": lambda: large,
                   "490k": lambda: letter_words(INSANE)}
        typos = misspellings(args.words)
        typed = write(os.path.join(work, "typed.txt"), typos)
        marked = write(os.path.join(work, "typed-aspell.txt"), ["^" + t for t in typos])
        empty = write(os.path.join(work, "empty.txt"), [])
        fitted = os.path.join(work, "fitted.parameters")
        with open(fitted, "w") as out:
            out.write(FITTED)
        print("%d typed words (codespell), %d rounds, CPU time per typed word, reading the "
              "list taken out" % (len(typos), args.rounds))
        figures = {}
        for name in args.lists.split(","):
            words = sources[name]()
            path, master = make_list(work, "list-" + name, words)
            aspell = ["aspell", "-a", "--sug-mode=normal", "--lang=en", "--home-dir=" + work,
                      "--master=" + master]
            for setting, extra in (("defaults", []), ("fitted", ["--parameters", fitted])):
                typolab = [program, "correct", "--lexicon", path, "--threads", "1", "--top",
                           "5"] + extra
                ours, theirs = measure((typolab, aspell), (typed, marked), empty, len(typos),
                                       args.rounds)
                figures[(name, setting)] = (ours, theirs)
                print("%-5s %7d words, %-8s typolab %7.3f ms, aspell %6.3f ms, ratio %5.1f" %
                      (name, len(words), setting, ours * 1e3, theirs * 1e3, ours / theirs),
                      flush=True)
        names = args.lists.split(",")
        for setting in ("defaults", "fitted"):
            first, last = figures[(names[0], setting)], figures[(names[-1], setting)]
            print("growth %s to %s, %s: typolab %.1fx, aspell %.1fx" %
                  (names[0], names[-1], setting, last[0] / first[0], last[1] / first[1]))


if __name__ == "__main__":
    main()
