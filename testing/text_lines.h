// Splitting program output into lines, and the shape of a typed word.
#ifndef TYPOSIM_TESTING_TEXT_LINES_H_
#define TYPOSIM_TESTING_TEXT_LINES_H_

#include <string>
#include <vector>

namespace typosim {

// The lines of `text` without their newlines; a last line without a newline
// counts too.
std::vector<std::string> splitLines(const std::string& text);

// Whether `line` is a word as typing writes it: 1 to 99 letters 'a' to 'z'.
bool isTypedWord(const std::string& line);

// How many times `piece` stands in `text`, overlapping ones included.
int countOf(const std::string& text, const std::string& piece);

}  // namespace typosim

#endif  // TYPOSIM_TESTING_TEXT_LINES_H_
