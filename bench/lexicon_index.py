#!/usr/bin/env python3
"""Start-up CPU and peak memory of `typolab correct` on a lexicon index,
against Aspell's on a master dictionary of the same words.

Makes the words a-z of wamerican-large, folded to lower case, distinct (one
a line), writes their index with `typolab index` and Aspell's master with
`aspell create master`, then runs, in alternating pairs (ROUNDS of each),
    typolab correct --threads 1 --lexicon INDEX < /dev/null
    aspell -a --lang=en --master=MASTER < /dev/null
and, for reference, typolab correct on the word list itself. Each run's
CPU (user + system) and peak resident memory come from the kernel's
accounting (wait4, in microseconds) and GNU time's (in kilobytes). Prints the
median of each, the ratios of the medians (typolab over Aspell) and the
file sizes and their ratio.

Usage: lexicon_index.py --program PATH [--rounds N] [--keep FOLDER]
Needs the Debian packages aspell, aspell-en, time and wamerican-large.
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile

from word_lists import letter_words

LARGE = "/usr/share/dict/american-english-large"




def measured(command):
    """Runs `command` on an empty input under GNU time; returns (CPU seconds,
    peak KB). The peak is GNU time's (a child forked from this script would
    count the script's own memory); the CPU is the kernel's account of GNU
    time and the command, in microseconds."""
    with open(os.devnull, "rb") as empty, open(os.devnull, "wb") as sink:
        process = subprocess.Popen(["/usr/bin/time", "-f", "%M"] + command, stdin=empty,
                                   stdout=sink, stderr=subprocess.PIPE)
        _, status, usage = os.wait4(process.pid, 0)
        process.returncode = os.waitstatus_to_exitcode(status)
        errors = process.stderr.read().decode(errors="replace")
        process.stderr.close()
    if process.returncode != 0:
        sys.exit("lexicon_index.py: %s failed: %s" % (command[0], errors))
    return usage.ru_utime + usage.ru_stime, int(errors.split()[-1])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True, help="the built typolab")
    parser.add_argument("--rounds", type=int, default=21, help="runs of each (default 21)")
    parser.add_argument("--keep", help="a folder to keep the files in")
    args = parser.parse_args()
    folder = args.keep or tempfile.mkdtemp(prefix="lexicon-index-")
    os.makedirs(folder, exist_ok=True)
    words_path = os.path.join(folder, "words.txt")
    index_path = os.path.join(folder, "words.index")
    master_path = os.path.join(folder, "words.rws")
    words = letter_words(LARGE)
    with open(words_path, "w") as out:
        out.write("".join(word + "\n" for word in words))
    subprocess.run([args.program, "index", "--lexicon", words_path, "--output", index_path],
                   check=True)
    with open(words_path, "rb") as listed:
        subprocess.run(["aspell", "--lang=en", "create", "master", master_path], stdin=listed,
                       check=True)
    runs = {
        "typolab, index": [args.program, "correct", "--threads", "1", "--lexicon", index_path],
        "aspell -a": ["aspell", "-a", "--lang=en", "--master=" + master_path],
        "typolab, word list": [args.program, "correct", "--threads", "1", "--lexicon",
                               words_path],
    }
    cpu = {name: [] for name in runs}
    peak = {name: [] for name in runs}
    for _ in range(args.rounds):
        for name, command in runs.items():  # alternating: one of each in turn
            seconds, kilobytes = measured(command)
            cpu[name].append(seconds)
            peak[name].append(kilobytes)
    print("%d words, %d rounds" % (len(words), args.rounds))
    print("%-20s %14s %14s" % ("run", "CPU ms", "peak MB"))
    for name in runs:
        print("%-20s %14.1f %14.2f" % (name, 1000 * statistics.median(cpu[name]),
                                       statistics.median(peak[name]) / 1024))
    index_cpu = statistics.median(cpu["typolab, index"])
    aspell_cpu = statistics.median(cpu["aspell -a"])
    index_peak = statistics.median(peak["typolab, index"])
    aspell_peak = statistics.median(peak["aspell -a"])
    index_size = os.path.getsize(index_path)
    master_size = os.path.getsize(master_path)
    print("ratio of medians, typolab index over aspell: CPU %.2f, peak memory %.2f"
          % (index_cpu / aspell_cpu if aspell_cpu > 0 else float("inf"),
             index_peak / aspell_peak))
    print("files: index %.2f MB, aspell master %.2f MB, ratio %.2f"
          % (index_size / 1e6, master_size / 1e6, index_size / master_size))


if __name__ == "__main__":
    main()
