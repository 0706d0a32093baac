#!/usr/bin/env python3
"""Turns an strace log of one program run into the floor writer's script.

Reads the log that `strace -e trace=openat,write,close -s 0 -qq` wrote and
writes a C++ fragment that floor_writer.cc includes: the names of the files
the program opened for writing, and every write it made, in order, as
(destination, byte count), with the opening and closing of each file. Reads
of the program (its article, its libraries) are left out: the floor reads
nothing.

Usage: floor_from_trace.py TRACE OUTPUT_FRAGMENT
Prints the number of writes and of bytes per destination.
"""

import re
import sys

OPEN = re.compile(r'^openat\(AT_FDCWD, "([^"]*)", ([A-Z_|]+)(?:, \d+)?\)\s*= (-?\d+)')
WRITE = re.compile(r'^write\((\d+), .*\)\s*= (-?\d+)')
CLOSE = re.compile(r'^close\((\d+)\)\s*= (-?\d+)')


def parse(lines):
    """The operations of the log: ('open', slot, name), ('write', slot,
    count) and ('close', slot); slot 0 is standard output."""
    names, slots, ops = [], {1: 0}, []
    for line in lines:
        if m := OPEN.match(line):
            name, flags, fd = m.group(1), m.group(2), int(m.group(3))
            if fd >= 0 and ("O_WRONLY" in flags or "O_RDWR" in flags):
                names.append(name)
                slots[fd] = len(names)
                ops.append(("open", slots[fd], name))
        elif m := WRITE.match(line):
            fd, count = int(m.group(1)), int(m.group(2))
            if fd not in slots:
                sys.exit(f"a write to descriptor {fd}, which the floor does not know: {line}")
            if count > 0:
                ops.append(("write", slots[fd], count))
        elif m := CLOSE.match(line):
            fd = int(m.group(1))
            if fd in slots and fd != 1:
                ops.append(("close", slots.pop(fd)))
    return names, ops


def main():
    trace, fragment = sys.argv[1], sys.argv[2]
    with open(trace) as log:
        names, ops = parse(log)
    kinds = {"open": 0, "write": 1, "close": 2}
    with open(fragment, "w") as out:
        out.write("// Made by floor_from_trace.py from one run of the program.\n")
        out.write("const char* const fileNames[] = {%s};\n" %
                  ", ".join('"%s"' % name for name in names) if names else
                  "const char* const fileNames[] = {nullptr};\n")
        out.write("const Operation operations[] = {\n")
        for op in ops:
            out.write("{%d,%d,%d},\n" % (kinds[op[0]], op[1], op[2] if op[0] == "write" else 0))
        out.write("};\n")
    writes = [op for op in ops if op[0] == "write"]
    per_slot = {}
    for _, slot, count in writes:
        per_slot.setdefault(slot, [0, 0])
        per_slot[slot][0] += 1
        per_slot[slot][1] += count
    for slot, (count, size) in sorted(per_slot.items()):
        where = "console" if slot == 0 else names[slot - 1]
        print(f"{where}: {count} writes, {size} bytes")


if __name__ == "__main__":
    main()
