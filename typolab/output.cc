// Checked output: messages on standard error, and data written whole.
#include "typolab/output.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "console/descriptor_io.h"
#include "models/message_text.h"
#include "typolab/exit_status.h"

namespace typosim {

namespace {

// Pending bytes beyond this are written at once.
constexpr std::size_t kOutputFlushSize = 64 * 1024;

}  // namespace

const char* const programName = "typolab";

void printMessage(const std::string& message) {
  // The newline is added after the escaping, so it stays a real line end.
  std::string line = std::string(programName) + ": " + escapedForMessage(message) + "\n";
  writeWaiting(STDERR_FILENO, line.data(), line.size());
}

void printSystemError(const std::string& what, int error) {
  printMessage(what + ": " + std::strerror(error));
}

int reportWriteFailure(const std::string& what, int error) {
  if (error != EPIPE) printMessage("write error on " + what + ": " + std::strerror(error));
  return kStatusFailure;
}

void appendOutput(OutputBuffer& output, const char* data, std::size_t size) {
  // An earlier failure makes this a no-op; the caller learns of it from flushOutput.
  if (output.error != 0) return;
  output.pending.append(data, size);
  // With 65535 bytes pending nothing is written yet; one more byte writes them all. What stays
  // below the limit waits for a flush, and since OutputBuffer has no destructor to do it, each
  // user must end with one.
  if (output.pending.size() >= kOutputFlushSize) flushOutput(output);
}

void appendOutput(OutputBuffer& output, const std::string& text) {
  appendOutput(output, text.data(), text.size());
}

bool flushOutput(OutputBuffer& output) {
  if (output.error == 0 && !output.pending.empty()) {
    output.error = writeWaiting(output.fd, output.pending.data(), output.pending.size());
  }
  // Cleared after a failure too, so a failed buffer holds no data and a later flush does not write
  // the same bytes again.
  output.pending.clear();
  return output.error == 0;
}

int finishStandardOutput(OutputBuffer& output) {
  if (flushOutput(output)) return kStatusSuccess;
  return reportWriteFailure("standard output", output.error);
}

int writeStandardOutputText(const std::string& text) {
  OutputBuffer output;
  output.fd = STDOUT_FILENO;
  appendOutput(output, text);
  return finishStandardOutput(output);
}

int writeTextFile(const std::string& path, const std::string& text) {
  OutputBuffer output;
  // The old content is gone from here on, so a later write failure can leave the file empty or cut
  // short.
  output.fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (output.fd < 0) {
    printSystemError(path, errno);
    return kStatusFailure;
  }
  appendOutput(output, text);
  bool written = flushOutput(output);
  // close stands first in the condition so that it runs even after a failed write. Its own error
  // counts only when the writes succeeded, so the first failure is the one reported.
  if (::close(output.fd) != 0 && written) {
    written = false;
    output.error = errno;
  }
  return written ? kStatusSuccess : reportWriteFailure(path, output.error);
}

}  // namespace typosim
