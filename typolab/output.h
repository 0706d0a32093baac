// Checked output: messages on standard error, and data written whole to a
// file descriptor with every failure seen (writeWaiting of
// console/descriptor_io.h: a descriptor left non-blocking is waited for).
//
// A closed pipe ends the program by SIGPIPE, as for any filter; where
// SIGPIPE is ignored the write fails with EPIPE, and the program then ends
// with status 1 and no message. Every other write error is one line on
// standard error and status 1.
#ifndef TYPOSIM_TYPOLAB_OUTPUT_H_
#define TYPOSIM_TYPOLAB_OUTPUT_H_

#include <cstddef>
#include <string>

namespace typosim {

// The program's name, the prefix of every message on standard error.
extern const char* const programName;

// Prints "typolab: MESSAGE" and a newline on standard error, the message's
// bytes escaped (escapedForMessage) so that no name or field it quotes can
// act on a terminal.
void printMessage(const std::string& message);

// "typolab: WHAT: <system error of `error`>" on standard error.
void printSystemError(const std::string& what, int error);

// Reports a failed write to `what` ("standard output", a file's name) under
// the rule above: nothing for EPIPE, else "typolab: write error on WHAT:
// <system error>". Returns kStatusFailure.
int reportWriteFailure(const std::string& what, int error);

// Data for one file descriptor, gathered and written in large pieces. The
// first failure is kept; later writes are then dropped.
struct OutputBuffer {
  int fd = -1;
  std::string pending;
  int error = 0;
};

// Adds `size` bytes; writes the pending bytes once they pass 64 KiB.
void appendOutput(OutputBuffer& output, const char* data, std::size_t size);
void appendOutput(OutputBuffer& output, const std::string& text);

// Writes what is pending. Returns whether every write so far succeeded.
bool flushOutput(OutputBuffer& output);

// Writes `text` whole to standard output and returns the status as
// finishStandardOutput does (for --help and --version).
int writeStandardOutputText(const std::string& text);

// Writes `text` as the whole of the file at `path` (created or emptied).
// Returns kStatusSuccess, or kStatusFailure after reporting why not.
int writeTextFile(const std::string& path, const std::string& text);

// Flushes standard output's buffer and returns the status that ends the
// subcommand: kStatusSuccess, or the failure reported as above.
int finishStandardOutput(OutputBuffer& output);

}  // namespace typosim

#endif  // TYPOSIM_TYPOLAB_OUTPUT_H_
