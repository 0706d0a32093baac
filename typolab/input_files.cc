// The input of a subcommand read as cat reads it.
#include "typolab/input_files.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include "typolab/output.h"

namespace {

bool isStandardInput(const std::string& name) { return name == "-"; }

// Opens the next named file; false when there is none left.
bool openNextFile(InputFiles& input) {
  while (input.next < input.names.size()) {
    input.current = input.names[input.next++];
    if (isStandardInput(input.current)) {
      input.fd = STDIN_FILENO;
      return true;
    }
    input.fd = ::open(input.current.c_str(), O_RDONLY);
    if (input.fd >= 0) return true;
    printSystemError(input.current, errno);
    input.failed = true;
  }
  return false;
}

// Reports a failed read of the current file and closes it.
void failCurrentFile(InputFiles& input, int error) {
  printSystemError(isStandardInput(input.current) ? "standard input" : input.current, error);
  input.failed = true;
  stopInput(input);
}

}  // namespace

void startInput(InputFiles& input, const std::vector<std::string>& names) {
  input.names = names.empty() ? std::vector<std::string>{"-"} : names;
  input.next = 0;
  input.fd = -1;
  input.failed = false;
}

std::size_t readInput(InputFiles& input, char* buffer, std::size_t capacity) {
  for (;;) {
    if (input.fd < 0 && !openNextFile(input)) return 0;
    ssize_t count = ::read(input.fd, buffer, capacity);
    if (count > 0) return static_cast<std::size_t>(count);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      failCurrentFile(input, errno);
    } else {
      stopInput(input);
    }
  }
}

void stopInput(InputFiles& input) {
  if (input.fd >= 0 && input.fd != STDIN_FILENO) ::close(input.fd);
  input.fd = -1;
}
