// The console's input: one buffer, filled a block at a time from standard
// input (or a script), from which replies and keys take their bytes.
#include "console/console_input.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <streambuf>
#include <string>
#include <vector>

#include "console/channels.h"
#include "console/console_output.h"

#ifdef _WIN32
#include <io.h>
#else
#include <poll.h>
#include <unistd.h>
#endif

namespace {

const size_t heldLineLimit = 1 << 20;  // bytes of a set-aside line that are kept
const size_t blockSize = 64 << 10;
const size_t putbackSize = 16;  // bytes kept before a new block, for ungetting

// The script that replaces standard input, when one is in use.
bool scripted = false;
std::string script;
size_t scriptPosition = 0;

// Waits until standard input has bytes to read: a terminal left in
// non-blocking mode refuses a read while no key has come.
void waitUntilReadable() {
#ifndef _WIN32
  pollfd ready = {0, POLLIN, 0};
  poll(&ready, 1, -1);
#endif
}

// Reads up to `capacity` bytes of input into `into`; returns how many, 0 at
// the end of input. A read interrupted by a signal is made again, one that
// would block waits for input; any other failure ends the run.
size_t readSource(char* into, size_t capacity) {
  if (scripted) {
    size_t count = std::min(capacity, script.size() - scriptPosition);
    std::memcpy(into, script.data() + scriptPosition, count);
    scriptPosition += count;
    return count;
  }
  for (;;) {
#ifdef _WIN32
    int count = _read(0, into, static_cast<unsigned>(capacity));
#else
    ssize_t count = read(0, into, capacity);
#endif
    if (count >= 0) return static_cast<size_t>(count);
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      waitUntilReadable();
      continue;
    }
    int error = errno;
    std::cout.flush();
    endRunOnConsoleFailure("cannot read standard input", error);
  }
}

// The buffer behind std::cin. A reply reads the bytes of one line at a time
// straight from the input block; a line set aside for a later reply is held
// apart, so that keys go on with the bytes after it.
class ConsoleInput : public std::streambuf {
 public:
  ConsoleInput() : block_(putbackSize + blockSize) {}

  // Forgets every buffered byte and the end of input.
  void reset() {
    setg(nullptr, nullptr, nullptr);
    area_ = Area::none;
    held_.clear();
    begin_ = end_ = putbackSize;
    ended_ = false;
  }

  void setAsideLine() {
    if (area_ != Area::raw) return;
    bool lineOpen = gptr() < egptr() || egptr()[-1] != '\n';
    begin_ = static_cast<size_t>(gptr() - block_.data());
    setg(nullptr, nullptr, nullptr);
    area_ = Area::none;
    if (!lineOpen) return;
    held_ = takeRestOfLine();
    if (held_.empty()) return;
    setg(&held_[0], &held_[0], &held_[0] + held_.size());
    area_ = Area::held;
  }

  bool byteReady() const { return begin_ < end_ || ended_; }

  int takeByte() {
    setAsideLine();
    if (begin_ == end_ && !fill()) return -1;
    return static_cast<unsigned char>(block_[begin_++]);
  }

 protected:
  // Offers the rest of the held line, or else the bytes of the block up to
  // and including the next newline, reading a block when none is left.
  int_type underflow() override {
    if (area_ == Area::raw) begin_ = static_cast<size_t>(gptr() - block_.data());
    if (area_ == Area::held) held_.clear();
    setg(nullptr, nullptr, nullptr);
    area_ = Area::none;
    if (begin_ == end_ && !fill()) return traits_type::eof();
    char* first = block_.data() + begin_;
    char* last = block_.data() + end_;
    char* newline = static_cast<char*>(std::memchr(first, '\n', last - first));
    setg(first - std::min(begin_, putbackSize), first, newline ? newline + 1 : last);
    area_ = Area::raw;
    return traits_type::to_int_type(*first);
  }

 private:
  // What the get area shows: nothing, the held line, or bytes of the block.
  enum class Area { none, held, raw };

  // Reads the next block once every byte of the last one is taken, keeping a
  // few bytes before it for ungetting. False at the end of input.
  bool fill() {
    if (ended_) return false;
    size_t keep = std::min(begin_, putbackSize);
    std::memmove(block_.data() + putbackSize - keep, block_.data() + begin_ - keep, keep);
    begin_ = end_ = putbackSize;
    size_t count = readSource(block_.data() + putbackSize, blockSize);
    ended_ = count == 0;
    end_ += count;
    return !ended_;
  }

  // Takes the bytes up to and including the next newline (or up to the end
  // of input) out of the block; returns at most heldLineLimit of them, and
  // the newline.
  std::string takeRestOfLine() {
    std::string rest;
    while (begin_ < end_ || fill()) {
      char* first = block_.data() + begin_;
      char* last = block_.data() + end_;
      char* newline = static_cast<char*>(std::memchr(first, '\n', last - first));
      char* stop = newline ? newline : last;
      size_t room = heldLineLimit - std::min(rest.size(), heldLineLimit);
      rest.append(first, std::min(room, static_cast<size_t>(stop - first)));
      begin_ = static_cast<size_t>((newline ? newline + 1 : last) - block_.data());
      if (newline) return rest + '\n';
    }
    return rest;
  }

  std::vector<char> block_;
  size_t begin_ = putbackSize;  // block_[begin_, end_) not yet taken, when area_ is not raw
  size_t end_ = putbackSize;
  bool ended_ = false;  // the input has ended; nothing more is read
  std::string held_;    // the line set aside for the next reply
  Area area_ = Area::none;
};

ConsoleInput consoleInput;

}  // namespace

void installConsoleInput() { std::cin.rdbuf(&consoleInput); }

bool inputIsScripted() { return scripted; }

void setAsideReplyLine() { consoleInput.setAsideLine(); }

bool inputByteReady() { return consoleInput.byteReady(); }

int takeInputByte() { return consoleInput.takeByte(); }

void useScriptedInput(const std::string& newScript) {
  scripted = true;
  script = newScript;
  scriptPosition = 0;
  consoleInput.reset();
  std::cin.rdbuf(&consoleInput);
  std::cin.clear();
}
