// The input of score, fit and correct read line by line, in bounded memory
// whatever the lines' length: the one line reader of the subcommands that
// read records.
#ifndef TYPOSIM_TYPOLAB_LINE_INPUT_H_
#define TYPOSIM_TYPOLAB_LINE_INPUT_H_

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace typosim {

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

// Reads the files `names` as cat reads them (standard input when there are
// none; see input_files.h) and calls `onLine` for each line in order (a last
// line without a newline counts; lines run across files as cat joins them),
// and `afterRead`, when given, once the lines of each read are done, so a
// caller can flush its output before the next read waits for more; reading
// stops there when `afterRead` returns false (its output failed, so an
// endless input is not read for nothing). Returns false when a file could
// not be opened or read (it was reported).
bool forEachInputLine(const std::vector<std::string>& names,
                      const std::function<void(const InputLine&)>& onLine,
                      const std::function<bool()>& afterRead);

// "a line of more than N bytes", N being kMaxInputLineLength.
std::string tooLongLine();

// Reports a line that cannot be used: "typolab: input line N: WHAT".
void reportInputLine(const InputLine& line, const std::string& what);

}  // namespace typosim

#endif  // TYPOSIM_TYPOLAB_LINE_INPUT_H_
