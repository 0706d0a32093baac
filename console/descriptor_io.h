// The standard descriptors at the system level, shared by both programs:
// closed ones kept occupied, and reads and writes that wait, with poll, on
// a descriptor left non-blocking.
#ifndef TYPOSIM_CONSOLE_DESCRIPTOR_IO_H_
#define TYPOSIM_CONSOLE_DESCRIPTOR_IO_H_

#include <cstddef>

namespace typosim {

// What a closed descriptor 0, 1 or 2 becomes.
enum class ClosedDescriptor {
  // /dev/null for reading: input ends at once, writes fail (EBADF).
  emptyInput,
  // /dev/null open the other way from the descriptor's use: its reads and
  // writes fail with EBADF, as on the closed descriptor.
  failing,
};

// Opens /dev/null as `closed` says on each of descriptors 0, 1 and 2 that
// is closed, so that no file opened later takes a standard stream's place.
// REQUIRES: called before the program opens any file or starts a thread.
void occupyClosedDescriptors(ClosedDescriptor closed);

// Reads up to `capacity` bytes of `fd` into `into`; returns how many, 0 at
// the end, -1 with errno on a failure. A read interrupted by a signal is
// made again; one that would block (a descriptor left non-blocking) waits
// with poll until there is something to read.
long readWaiting(int fd, char* into, std::size_t capacity);

// Writes all `size` bytes of `data` to `fd`, going on after interruptions
// and partial writes, and waiting with poll while a non-blocking descriptor
// takes no more. Returns 0, or the errno of the write that failed (EIO for
// a write that took nothing).
int writeWaiting(int fd, const char* data, std::size_t size);

}  // namespace typosim

#endif  // TYPOSIM_CONSOLE_DESCRIPTOR_IO_H_
