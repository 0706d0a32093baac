// The console's output: a buffer behind std::cout that writes standard
// output with checked system writes.
//
// Why a stream buffer here, when the input is plain data: every text of the
// program goes out through one stream, std::cout, with << and std::endl
// (the numbers in the stream's own format, a line end being a newline and a
// flush), and the console lines of console_line.h join that same stream in
// order. A stream's writes can only be checked where its buffer meets the
// system, so the checks live in this one buffer beneath the one stream:
// every flush becomes one write, a full buffer becomes one write, and a
// write that fails ends the run there. The input needs no stream: its
// readers are the program's own and parse the buffer directly.
#include "console/console_output.h"

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <streambuf>
#include <string>

#include "console/descriptor_io.h"

namespace typosim {

namespace {

const int standardOutput = 1;
const int standardError = 2;

void (*restoreConsoleBeforeExit)() = nullptr;

[[noreturn]] void endOnWriteFailure(int error) {
  endRunOnConsoleFailure("cannot write to standard output", error);
}

// Collects output until a flush, then writes it with one system call.
class ConsoleOutputBuffer : public std::streambuf {
 public:
  ConsoleOutputBuffer() { setp(buffer_, buffer_ + sizeof buffer_); }

 protected:
  int_type overflow(int_type c) override {
    writeOut();
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
  }

  int sync() override {
    writeOut();
    return 0;
  }

  // Copies a piece that fits in one go; a longer one goes the usual way,
  // through overflow.
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    if (count > epptr() - pptr()) return std::streambuf::xsputn(text, count);
    std::memcpy(pptr(), text, static_cast<size_t>(count));
    pbump(static_cast<int>(count));
    return count;
  }

 private:
  void writeOut() {
    size_t size = static_cast<size_t>(pptr() - pbase());
    setp(buffer_, buffer_ + sizeof buffer_);
    if (int error = writeWaiting(standardOutput, buffer_, size)) endOnWriteFailure(error);
  }

  char buffer_[1 << 14];
};

}  // namespace

void endRunOnConsoleFailure(const char* what, int error) {
  if (restoreConsoleBeforeExit) restoreConsoleBeforeExit();
  std::string line = "typosim: ";
  line += what;
  line += ": ";
  line += std::strerror(error);
  line += '\n';
  writeWaiting(standardError, line.data(), line.size());
  std::_Exit(1);
}

void installConsoleOutput(void (*restoreConsole)()) {
  restoreConsoleBeforeExit = restoreConsole;
  // Never destroyed: std::cout is flushed once more after every static
  // object has gone, when the program exits.
  static ConsoleOutputBuffer* const consoleOutputBuffer = new ConsoleOutputBuffer;
  std::cout.rdbuf(consoleOutputBuffer);
}

}  // namespace typosim
