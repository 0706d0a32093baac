// The input read line by line.
#include "typolab/line_input.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "typolab/input_files.h"
#include "typolab/output.h"

namespace typosim {

namespace {

constexpr std::size_t kReadSize = 64 * 1024;

// Adds bytes to the line being gathered, keeping no more than the cap.
void gather(InputLine& line, const char* data, std::size_t size) {
  std::size_t room = kMaxInputLineLength + 1 - std::min(line.text.size(), kMaxInputLineLength + 1);
  line.text.append(data, std::min(size, room));
}

// Ends the gathered line: the carriage return dropped, the cut marked.
void finishLine(InputLine& line, const std::function<void(const InputLine&)>& onLine) {
  line.number += 1;
  line.tooLong = line.text.size() > kMaxInputLineLength;
  if (line.tooLong) line.text.resize(kMaxInputLineLength);
  if (!line.tooLong && !line.text.empty() && line.text.back() == '\r') line.text.pop_back();
  onLine(line);
  line.text.clear();
}

// Calls `onLine` for each line of `input`, `afterRead` after each read,
// until the input ends or `afterRead` returns false.
void readLines(InputFiles& input, const std::function<void(const InputLine&)>& onLine,
               const std::function<bool()>& afterRead) {
  std::vector<char> buffer(kReadSize);
  InputLine line = {"", 0, false};
  bool pending = false;  // bytes of an unfinished line are gathered
  for (;;) {
    std::size_t count = readInput(input, buffer.data(), buffer.size());
    if (count == 0) break;
    const char* data = buffer.data();
    const char* end = data + count;
    while (data < end) {
      const char* newline = static_cast<const char*>(std::memchr(data, '\n', end - data));
      const char* stop = newline != nullptr ? newline : end;
      gather(line, data, stop - data);
      pending = true;
      data = stop;
      if (newline == nullptr) break;
      finishLine(line, onLine);
      pending = false;
      data = newline + 1;
    }
    if (afterRead && !afterRead()) return;
  }
  if (pending) finishLine(line, onLine);
}

}  // namespace

bool forEachInputLine(const std::vector<std::string>& names,
                      const std::function<void(const InputLine&)>& onLine,
                      const std::function<bool()>& afterRead) {
  InputFiles input;
  startInput(input, names);
  readLines(input, onLine, afterRead);
  stopInput(input);
  return !input.failed;
}

void reportInputLine(const InputLine& line, const std::string& what) {
  printMessage("input line " + std::to_string(line.number) + ": " + what);
}

std::string tooLongLine() {
  return "a line of more than " + std::to_string(kMaxInputLineLength) + " bytes";
}

}  // namespace typosim
