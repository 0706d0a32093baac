// Console text composed a line at a time.
#include "console/console_line.h"

#include <cstring>
#include <iostream>

namespace typosim {

void sendConsoleText(ConsoleLine& line) {
  std::cout.rdbuf()->sputn(line.text, static_cast<std::streamsize>(line.length));
  line.length = 0;
}

void appendLongText(ConsoleLine& line, const char* text, size_t length) {
  sendConsoleText(line);
  if (length > consoleLineCapacity) {
    std::cout.rdbuf()->sputn(text, static_cast<std::streamsize>(length));
    return;
  }
  std::memcpy(line.text, text, length);
  line.length = length;
}

void appendLongInt(ConsoleLine& line, int value) {
  // The digits from the last, in a buffer that holds any int and its sign.
  char digits[12];
  char* end = digits + sizeof digits;
  char* first = end;
  unsigned int magnitude =
      value < 0 ? 0u - static_cast<unsigned int>(value) : static_cast<unsigned int>(value);
  do {
    *--first = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) *--first = '-';
  appendText(line, first, static_cast<size_t>(end - first));
}

void endConsoleLine(ConsoleLine& line) {
  appendChar(line, '\n');
  sendConsoleText(line);
  std::cout.rdbuf()->pubsync();
}

}  // namespace typosim
