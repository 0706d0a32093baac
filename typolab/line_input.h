// The input of score, fit and correct read line by line, in bounded memory
// whatever the lines' length.
#ifndef TYPOSIM_TYPOLAB_LINE_INPUT_H_
#define TYPOSIM_TYPOLAB_LINE_INPUT_H_

#include <cstddef>
#include <functional>
#include <string>

#include "typolab/input_files.h"

// The longest line kept whole; a longer line is passed on cut to this many
// bytes and marked as too long (no line of pairs or words needs as much).
constexpr std::size_t kMaxInputLineLength = 4096;

// One line of the input: its bytes without the newline (and without a
// carriage return before it), its number from 1 over the whole input, and
// whether it was longer than kMaxInputLineLength and cut.
struct InputLine {
  std::string text;
  long number;
  bool tooLong;
};

// Calls `onLine` for each line of `input` in order (a last line without a
// newline counts), and `afterRead` once the lines of each read are done, so
// a caller can flush its output before the next read waits for more.
void forEachInputLine(InputFiles& input, const std::function<void(const InputLine&)>& onLine,
                      const std::function<void()>& afterRead);

// "a line of more than N bytes", N being kMaxInputLineLength.
std::string tooLongLine();

// Reports a line that cannot be used: "typolab: input line N: WHAT".
void reportInputLine(const InputLine& line, const std::string& what);

#endif  // TYPOSIM_TYPOLAB_LINE_INPUT_H_
