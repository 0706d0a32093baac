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

void startInputLines(InputLines& input, const std::vector<std::string>& names) {
  startInput(input.files, names);
  input.pending.clear();
  input.start = 0;
  input.ended = false;
}

bool readInputLine(InputLines& input, std::string* line) {
  constexpr std::size_t kReadSize = 64 * 1024;
  for (;;) {
    std::size_t newline = input.pending.find('\n', input.start);
    if (newline != std::string::npos) {
      line->assign(input.pending, input.start, newline - input.start);
      input.start = newline + 1;
      return true;
    }
    if (input.ended) {
      if (input.start >= input.pending.size()) return false;
      line->assign(input.pending, input.start, std::string::npos);
      input.start = input.pending.size();
      return true;
    }
    input.pending.erase(0, input.start);
    input.start = 0;
    std::size_t had = input.pending.size();
    input.pending.resize(had + kReadSize);
    std::size_t count = readInput(input.files, &input.pending[had], kReadSize);
    input.pending.resize(had + count);
    if (count == 0) input.ended = true;
  }
}
