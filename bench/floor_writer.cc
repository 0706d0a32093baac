// The floor of the B command's cost: makes exactly the writes of one
// recorded run of the program (same byte counts, same destinations, same
// order, each output file opened and closed where the program did) and
// reads nothing. The script is compiled in: FLOOR_SCRIPT names the fragment
// that tools/floor_from_trace.py made.
//
// Usage: floor_writer   (in the folder where the files are to be written)
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace {

// kind 0 opens fileNames[slot - 1] into `slot`, 1 writes `count` bytes to
// `slot` (0 is standard output), 2 closes `slot`.
struct Operation {
  int kind;
  int slot;
  int count;
};

#include FLOOR_SCRIPT

// The bytes written: their content does not matter, only their number.
char bytes[1 << 16];

const int maxSlots = 16;

// Writes `count` bytes to `fd`, as one write() unless the system takes less.
bool writeAll(int fd, int count) {
  while (count > 0) {
    ssize_t done = write(fd, bytes, static_cast<size_t>(count));
    if (done <= 0) return false;
    count -= static_cast<int>(done);
  }
  return true;
}

}  // namespace

int main() {
  int fds[maxSlots] = {1};
  for (const Operation& op : operations) {
    if (op.kind == 0) {
      fds[op.slot] = open(fileNames[op.slot - 1], O_WRONLY | O_CREAT | O_TRUNC, 0666);
      if (fds[op.slot] < 0) return 1;
    } else if (op.kind == 1) {
      if (!writeAll(fds[op.slot], op.count)) return 1;
    } else {
      close(fds[op.slot]);
    }
  }
  return 0;
}
