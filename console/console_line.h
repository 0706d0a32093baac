// Console text composed a line at a time: the pieces of a line gathered in a
// caller's buffer and handed to the console's output stream together, after
// everything written to std::cout before them.
#ifndef TYPOSIM_CONSOLE_CONSOLE_LINE_H_
#define TYPOSIM_CONSOLE_CONSOLE_LINE_H_

#include <cstddef>
#include <cstring>

namespace typosim {

// The pieces gathered so far; start with an empty one: ConsoleLine line;
constexpr size_t consoleLineCapacity = 256;
struct ConsoleLine {
  size_t length = 0;
  char text[consoleLineCapacity];
};

// Hands the pieces to the console stream without ending the line or
// flushing; the line is empty again.
void sendConsoleText(ConsoleLine& line);

// Appends a piece too long for the line's room: what the line holds goes to
// the console stream first, unflushed, then the piece or its start.
void appendLongText(ConsoleLine& line, const char* text, size_t length);

// Append a piece: `length` bytes of `text`, a NUL-ended text, one character,
// or an int in decimal. A line of any length keeps its order.
inline void appendText(ConsoleLine& line, const char* text, size_t length) {
  if (line.length + length > consoleLineCapacity) return appendLongText(line, text, length);
  std::memcpy(line.text + line.length, text, length);
  line.length += length;
}
inline void appendText(ConsoleLine& line, const char* text) {
  appendText(line, text, std::strlen(text));
}
inline void appendChar(ConsoleLine& line, char c) {
  if (line.length == consoleLineCapacity) sendConsoleText(line);
  line.text[line.length++] = c;
}
// Any int in decimal: appendInt's way for values outside 0 to 99.
void appendLongInt(ConsoleLine& line, int value);
inline void appendInt(ConsoleLine& line, int value) {
  if (value < 0 || value > 99) return appendLongInt(line, value);
  if (value > 9) appendChar(line, static_cast<char>('0' + value / 10));
  appendChar(line, static_cast<char>('0' + value % 10));
}

// Hands the pieces and a newline to the console stream, then flushes it, as
// `std::cout << pieces << std::endl` does; the line is empty again.
void endConsoleLine(ConsoleLine& line);

}  // namespace typosim

#endif  // TYPOSIM_CONSOLE_CONSOLE_LINE_H_
