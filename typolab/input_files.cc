// The input of a subcommand read as cat reads it.
#include "typolab/input_files.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "console/descriptor_io.h"
#include "typolab/output.h"

namespace typosim {

namespace {

bool isStandardInput(const std::string& name) { return name == "-"; }

// The inputs that `names` stand for: standard input when there are none.
std::vector<std::string> inputNames(const std::vector<std::string>& names) {
  return names.empty() ? std::vector<std::string>{"-"} : names;
}

// The name that messages give the input `name`.
std::string shownName(const std::string& name) {
  return isStandardInput(name) ? "standard input" : name;
}

// Whether `file` and `other` are one file.
bool sameFile(const struct stat& file, const struct stat& other) {
  return file.st_dev == other.st_dev && file.st_ino == other.st_ino;
}

// Reads the status of the input `name` (standard input for "-").
bool statInput(const std::string& name, struct stat* status) {
  if (isStandardInput(name)) return ::fstat(STDIN_FILENO, status) == 0;
  return ::stat(name.c_str(), status) == 0;
}

// Whether the open input `fd` is standard output's regular file with bytes
// left to read, which would read back what the run writes (as cat checks).
bool readsStandardOutput(int fd) {
  struct stat output, status;
  if (::fstat(STDOUT_FILENO, &output) != 0 || !S_ISREG(output.st_mode)) return false;
  if (::fstat(fd, &status) != 0 || !sameFile(status, output)) return false;
  off_t position = ::lseek(fd, 0, SEEK_CUR);
  return position >= 0 && position < status.st_size;
}

// Opens the next named file; false when there is none left. A file that
// cannot be opened, or that is standard output's, is reported and skipped.
bool openNextFile(InputFiles& input) {
  while (input.next < input.names.size()) {
    input.current = input.names[input.next++];
    input.fd =
        isStandardInput(input.current) ? STDIN_FILENO : ::open(input.current.c_str(), O_RDONLY);
    if (input.fd < 0) {
      printSystemError(input.current, errno);
    } else if (readsStandardOutput(input.fd)) {
      printMessage(shownName(input.current) + ": input file is output file");
      stopInput(input);
    } else {
      return true;
    }
    input.failed = true;
  }
  return false;
}

// Reports a failed read of the current file and closes it.
void failCurrentFile(InputFiles& input, int error) {
  printSystemError(shownName(input.current), error);
  input.failed = true;
  stopInput(input);
}

}  // namespace

void startInput(InputFiles& input, const std::vector<std::string>& names) {
  input.names = inputNames(names);
  input.next = 0;
  input.fd = -1;
  input.failed = false;
}

std::size_t readInput(InputFiles& input, char* buffer, std::size_t capacity) {
  for (;;) {
    if (input.fd < 0 && !openNextFile(input)) return 0;
    long count = readWaiting(input.fd, buffer, capacity);
    if (count > 0) return static_cast<std::size_t>(count);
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

std::string inputAtPath(const std::vector<std::string>& names, const std::string& path) {
  struct stat target;
  if (::stat(path.c_str(), &target) != 0 || !S_ISREG(target.st_mode)) return "";
  for (const std::string& name : inputNames(names)) {
    struct stat status;
    if (statInput(name, &status) && sameFile(status, target)) return shownName(name);
  }
  return "";
}

}  // namespace typosim
