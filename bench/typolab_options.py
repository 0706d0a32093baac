#!/usr/bin/env python3
"""The cost of each of `typolab type`'s data-set options against plain typing.

Writes 100 MB of English-like text (make_corpus.py), the same lines as a
table (`label<TAB>line<TAB>id`) and as JSON Lines (`{"id":N,"text":"line"}`),
then times, in rounds that run every command once in a rotating order, plain
`typolab type --seed 1 --threads 1` on the text and each option on its input.
The figure of each option is the median over the rounds of its CPU time
(user + system) over plain typing's in the same round.

Usage: typolab_options.py --program PATH [--megabytes M] [--rounds N] [--work DIR]
"""

import argparse
import json
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def cpu_seconds(command, input_path):
    """Runs `command` on `input_path`, output to /dev/null; returns its CPU time."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    with open(input_path, "rb") as stdin, open(os.devnull, "wb") as stdout:
        status = subprocess.call(command, stdin=stdin, stdout=stdout)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if status != 0:
        sys.exit("typolab_options: %s failed (status %d)" % (" ".join(command), status))
    return (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def write_variants(text_path, work):
    """The table and the JSON Lines made of the text's lines."""
    table = os.path.join(work, "table.tsv")
    lines = os.path.join(work, "lines.jsonl")
    with open(text_path, encoding="ascii") as text, open(table, "w") as tsv, \
            open(lines, "w") as jsonl:
        for number, line in enumerate(text):
            line = line.rstrip("\n")
            tsv.write("label%d\t%s\t%d\n" % (number % 7, line, number))
            jsonl.write(json.dumps({"id": number, "text": line}) + "\n")
    return table, lines


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--megabytes", type=int, default=100)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--work")
    arguments = parser.parse_args()
    work = arguments.work or tempfile.mkdtemp(prefix="typolab_options.")
    try:
        text = os.path.join(work, "text.txt")
        subprocess.check_call([sys.executable, os.path.join(HERE, "make_corpus.py"), text,
                               str(arguments.megabytes)])
        table, lines = write_variants(text, work)
        base = [arguments.program, "type", "--seed", "1", "--threads", "1"]
        commands = [
            ("plain", base, text),
            ("--type-everything", base + ["--type-everything"], text),
            ("--word-rate 0.5", base + ["--word-rate", "0.5"], text),
            ("--keep '[A-Z][a-z]+'", base + ["--keep", "[A-Z][a-z]+"], text),
            ("--field 2 (table)", base + ["--field", "2"], table),
            ("--json-key text (JSON Lines)", base + ["--json-key", "text"], lines),
        ]
        ratios = {name: [] for name, _, _ in commands[1:]}
        seconds = {name: [] for name, _, _ in commands}
        for round_number in range(arguments.rounds):
            shift = round_number % len(commands)
            order = commands[shift:] + commands[:shift]
            taken = {name: cpu_seconds(command, path) for name, command, path in order}
            for name in taken:
                seconds[name].append(taken[name])
            for name in ratios:
                ratios[name].append(taken[name] / taken["plain"])
        print("%d MB, %d rounds; CPU seconds (median) and ratio to plain (median):"
              % (arguments.megabytes, arguments.rounds))
        print("  %-30s %7.2f s" % ("plain", statistics.median(seconds["plain"])))
        for name in ratios:
            print("  %-30s %7.2f s  %5.2f x" % (name, statistics.median(seconds[name]),
                                               statistics.median(ratios[name])))
    finally:
        if not arguments.work:
            shutil.rmtree(work)


if __name__ == "__main__":
    main()
