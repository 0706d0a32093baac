#!/usr/bin/env python3
"""The peak memory of `typolab correct` reading and building a lexicon.

Makes two lexicons, one word a line:
  - 100k: the 100,000 distinct words a-z of wamerican-large of lowest FNV-1a
    hash (the benchmark lexicon of bench/models_benchmark.cc);
  - 2m: 2,000,000 distinct words: the words a-z of wamerican-insane, then
    each of them with the suffixes s, ed, ing, er, ly, ness, ers, ings in
    turn, the first 2,000,000 distinct ones in that order, shuffled with a
    fixed seed;
then runs `typolab correct --threads 1 --lexicon FILE` on an empty input
under GNU time (/usr/bin/time -v) and prints, for each, the peak resident
memory, the file's size and the bytes a word beyond the file's size.

Usage: lexicon_memory.py --program PATH [--keep FOLDER]
Needs the Debian packages time, wamerican-large and wamerican-insane.
"""

import argparse
import os
import random
import re
import subprocess
import sys
import tempfile

from word_lists import letter_words

LARGE = "/usr/share/dict/american-english-large"
INSANE = "/usr/share/dict/american-english-insane"
SUFFIXES = ["s", "ed", "ing", "er", "ly", "ness", "ers", "ings"]




def fnv1a(word):
    hash_value = 2166136261
    for byte in word.encode():
        hash_value = ((hash_value ^ byte) * 16777619) & 0xFFFFFFFF
    return hash_value


def hundred_thousand():
    words = letter_words(LARGE)
    return sorted(words, key=lambda word: (fnv1a(word), word))[:100000]


def two_million():
    words = letter_words(INSANE)
    chosen = dict.fromkeys(words)
    for suffix in SUFFIXES:
        for word in words:
            if len(chosen) >= 2000000:
                break
            chosen.setdefault(word + suffix)
    result = list(chosen)[:2000000]
    random.Random(1).shuffle(result)
    return result


def peak_kilobytes(program, lexicon):
    """Runs the corrector on an empty input; returns its peak resident memory in KB."""
    run = subprocess.run(["/usr/bin/time", "-v", program, "correct", "--threads", "1",
                          "--lexicon", lexicon], stdin=subprocess.DEVNULL,
                         capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit("lexicon_memory: %s failed (status %d):\n%s" %
                 (program, run.returncode, run.stderr))
    return int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", run.stderr).group(1))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--keep", help="write the lexicons to this folder and keep them")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="lexicon-memory") as work:
        folder = args.keep or work
        os.makedirs(folder, exist_ok=True)
        for name, make in (("100k", hundred_thousand), ("2m", two_million)):
            path = os.path.join(folder, "lexicon-%s.txt" % name)
            words = make()
            with open(path, "w") as out:
                out.write("\n".join(words) + "\n")
            size = os.path.getsize(path)
            peak = peak_kilobytes(args.program, path) * 1024
            print("%s: %d words, file %.1f MB, peak %.1f MB, %.0f bytes a word beyond the file" %
                  (name, len(words), size / 1e6, peak / 1e6, (peak - size) / len(words)))


if __name__ == "__main__":
    main()
