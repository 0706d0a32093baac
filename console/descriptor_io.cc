// The standard descriptors at the system level: kept occupied, and read and
// written with waits where they are non-blocking.
#include "console/descriptor_io.h"

#include <cerrno>

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#endif

namespace typosim {

namespace {

// Waits until `fd` can be read (or written, when `writing`), or reports a
// hang-up or an error, which the next read or write then meets.
void waitUntilReady(int fd, bool writing) {
#ifndef _WIN32
  pollfd ready = {fd, static_cast<short>(writing ? POLLOUT : POLLIN), 0};
  poll(&ready, 1, -1);
#else
  (void)fd;
  (void)writing;
#endif
}

bool wouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

#ifndef _WIN32
// The access mode of /dev/null on descriptor `fd` under `closed`.
int fillingMode(int fd, ClosedDescriptor closed) {
  if (closed == ClosedDescriptor::emptyInput) return O_RDONLY;
  return fd == 0 ? O_WRONLY : O_RDONLY;
}
#endif

}  // namespace

void occupyClosedDescriptors(ClosedDescriptor closed) {
#ifdef _WIN32
  (void)closed;
#else
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    int opened = open("/dev/null", fillingMode(fd, closed));
    if (opened >= 0 && opened != fd) {
      dup2(opened, fd);
      close(opened);
    }
  }
#endif
}

long readWaiting(int fd, char* into, std::size_t capacity) {
  for (;;) {
#ifdef _WIN32
    long count = _read(fd, into, static_cast<unsigned>(capacity));
#else
    long count = static_cast<long>(read(fd, into, capacity));
#endif
    if (count >= 0) return count;
    if (wouldBlock(errno)) {
      waitUntilReady(fd, false);
    } else if (errno != EINTR) {
      return -1;
    }
  }
}

int writeWaiting(int fd, const char* data, std::size_t size) {
  while (size > 0) {
#ifdef _WIN32
    long written = _write(fd, data, static_cast<unsigned>(size));
#else
    long written = static_cast<long>(write(fd, data, size));
#endif
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && wouldBlock(errno)) {
      waitUntilReady(fd, true);
      continue;
    }
    if (written < 0) return errno;
    if (written == 0) return EIO;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return 0;
}

}  // namespace typosim
