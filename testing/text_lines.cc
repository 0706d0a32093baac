// Splitting program output into lines, and the shape of a typed word.
#include "testing/text_lines.h"

#include <sstream>

#include "simulation/capacities.h"

namespace typosim {

// A trailing newline adds no empty line, but empty lines within the text are kept: "a\n\nb\n"
// gives "a", "" and "b". Empty text gives no lines.
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

bool isTypedWord(const std::string& line) {
  if (line.empty() || line.size() > static_cast<size_t>(maxWordLength)) return false;
  for (char c : line) {
    if (c < 'a' || c > 'z') return false;
  }
  return true;
}

int countOf(const std::string& text, const std::string& piece) {
  int count = 0;
  // The search resumes one character after a match's start, not after its end, so "aa" is found
  // twice in "aaa".
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
    ++count;
  return count;
}

}  // namespace typosim
