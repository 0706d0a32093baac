// The console's input: one buffer of plain data, filled a block at a time
// from standard input (or a script), from which replies and keys take their
// bytes.
#include "console/console_input.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>

#include "console/channels.h"
#include "console/console_output.h"
#include "console/descriptor_io.h"

namespace typosim {

namespace {

const size_t blockSize = 64 << 10;
const size_t setAsideLimit = 1 << 20;  // bytes of a set-aside line that are kept

// Where the input stands: more may come, it has ended for good, or a read
// has failed (the run ends there).
enum class InputState { reading, ended, failed };

// The one input buffer. block[begin, end) are bytes read and not yet taken.
// A rest of a reply line that a key set aside is held apart in setAside,
// from setAsideTaken on, for the next replies.
struct InputBuffer {
  char block[blockSize];
  size_t begin = 0;
  size_t end = 0;
  InputState state = InputState::reading;
  int error = 0;  // the system's error of the failed read
  std::string setAside;
  size_t setAsideTaken = 0;
  bool replyLineOpen = false;  // replies took bytes of a line, not its newline
};

InputBuffer input;

// The script that replaces standard input, when one is in use.
bool scripted = false;
std::string script;
size_t scriptPosition = 0;

// Reads up to `capacity` bytes of input (the script, or standard input)
// into `into`; returns how many, 0 at the end or on a failure.
size_t readSource(char* into, size_t capacity) {
  if (scripted) {
    size_t count = std::min(capacity, script.size() - scriptPosition);
    std::memcpy(into, script.data() + scriptPosition, count);
    scriptPosition += count;
    return count;
  }
  long count = readWaiting(0, into, capacity);
  if (count >= 0) return static_cast<size_t>(count);
  input.state = InputState::failed;
  input.error = errno;
  return 0;
}

// Moves the bytes not yet taken to the front of the block and reads more
// after them; returns whether any came. At the end of input the buffer has
// ended for good; a failed read ends the run, what was written first
// flushed.
bool fillBlock() {
  if (input.state != InputState::reading) return false;
  size_t kept = input.end - input.begin;
  std::memmove(input.block, input.block + input.begin, kept);
  input.begin = 0;
  input.end = kept;
  size_t count = readSource(input.block + kept, blockSize - kept);
  input.end += count;
  if (input.state == InputState::failed) {
    std::cout.flush();
    endRunOnConsoleFailure("cannot read standard input", input.error);
  }
  if (count == 0) input.state = InputState::ended;
  return count > 0;
}

// The block's byte `offset` places past its first untaken one, or -1.
int peekBlock(size_t offset) {
  while (input.end - input.begin <= offset) {
    if (!fillBlock()) return -1;
  }
  return static_cast<unsigned char>(input.block[input.begin + offset]);
}

// Takes the bytes up to and including the next newline (or up to the end
// of input) out of the block into setAside: at most setAsideLimit of them,
// and the newline.
void setAsideRestOfLine() {
  input.setAside.clear();
  input.setAsideTaken = 0;
  while (input.begin < input.end || fillBlock()) {
    const char* first = input.block + input.begin;
    const char* last = input.block + input.end;
    auto newline = static_cast<const char*>(std::memchr(first, '\n', last - first));
    const char* stop = newline ? newline : last;
    size_t room = setAsideLimit - std::min(input.setAside.size(), setAsideLimit);
    input.setAside.append(first, std::min(room, static_cast<size_t>(stop - first)));
    input.begin = static_cast<size_t>((newline ? newline + 1 : last) - input.block);
    if (newline) {
      input.setAside += '\n';
      return;
    }
  }
}

size_t setAsideLeft() { return input.setAside.size() - input.setAsideTaken; }

}  // namespace

bool inputIsScripted() { return scripted; }

int peekReplyByte(size_t offset) {
  size_t held = setAsideLeft();
  if (offset < held)
    return static_cast<unsigned char>(input.setAside[input.setAsideTaken + offset]);
  return peekBlock(offset - held);
}

void takeReplyByte() { takeReplyBytes(1); }

size_t peekReplyBytes(const char** bytes) {
  if (setAsideLeft() > 0) {
    *bytes = input.setAside.data() + input.setAsideTaken;
    return setAsideLeft();
  }
  if (peekBlock(0) < 0) return 0;
  *bytes = input.block + input.begin;
  return input.end - input.begin;
}

void takeReplyBytes(size_t count) {
  if (count == 0) return;
  if (setAsideLeft() > 0) {
    input.setAsideTaken += count;
    if (input.setAsideTaken == input.setAside.size()) {
      input.setAside.clear();
      input.setAsideTaken = 0;
    }
    return;
  }
  input.begin += count;
  input.replyLineOpen = input.block[input.begin - 1] != '\n';
}

void setAsideReplyLine() {
  if (!input.replyLineOpen) return;
  input.replyLineOpen = false;
  setAsideRestOfLine();
}

bool inputByteReady() { return input.begin < input.end || input.state != InputState::reading; }

int takeInputByte() {
  setAsideReplyLine();
  if (input.begin == input.end && !fillBlock()) return -1;
  return static_cast<unsigned char>(input.block[input.begin++]);
}

void useScriptedInput(const std::string& newScript) {
  scripted = true;
  script = newScript;
  scriptPosition = 0;
  input.begin = input.end = 0;
  input.state = InputState::reading;
  input.setAside.clear();
  input.setAsideTaken = 0;
  input.replyLineOpen = false;
}

}  // namespace typosim
