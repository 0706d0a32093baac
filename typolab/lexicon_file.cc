// The lexicon file of typolab correct, read line by line into a lexicon.
#include "typolab/lexicon_file.h"

#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "models/decimal_number.h"
#include "typolab/exit_status.h"
#include "typolab/line_input.h"
#include "typolab/output.h"
#include "typolab/pair_lines.h"

namespace typosim {

namespace {

// One lexicon line's word and count; false when the count is wrong.
bool lexiconEntry(const std::string& text, bool counts, std::string* word, double* count) {
  if (!counts) {
    *word = foldedToLowerCase(text);
    *count = 1.0;
    return true;
  }
  size_t gap = text.find_last_of("\t ");
  if (gap == std::string::npos) return false;
  DecimalRead read = readDecimal(std::string_view(text).substr(gap + 1), count);
  if (read != DecimalRead::kNumber || !(*count > 0.0) || !(*count < 1e300)) return false;
  *word = foldedToLowerCase(text.substr(0, gap));
  return true;
}

// Reads the lexicon file's words into `words`, counting in *leftOut the
// lines left out: too long, or not a word the lexicon keeps. False after
// reporting a wrong count or a file that could not be read.
bool readLexiconWords(const std::string& path, bool counts, LexiconWords* words, long* leftOut) {
  bool faulty = false;
  bool readAll = forEachInputLine(
      {path},
      [&](const InputLine& line) {
        std::string word;
        double count = 0.0;
        if (faulty) return;
        if (line.tooLong) {
          ++*leftOut;
        } else if (!lexiconEntry(line.text, counts, &word, &count)) {
          printMessage(path + ":" + std::to_string(line.number) +
                       ": not 'word<TAB>count' with a positive count");
          faulty = true;
        } else if (!words->add(word.data(), word.size(), count)) {
          ++*leftOut;
        }
      },
      [&faulty]() { return !faulty; });
  return readAll && !faulty;
}

// "N lines left out (...)", what the lexicon's summary says.
std::string leftOutText(long lines) {
  return std::to_string(lines) + (lines == 1 ? " line" : " lines") + " left out (not a word of 1 to " +
         std::to_string(maxWordLength) + " letters a-z, or over " +
         std::to_string(kMaxInputLineLength) + " bytes)";
}

}  // namespace

int readLexiconFile(const std::string& path, bool counts, Lexicon* lexicon) {
  try {
    LexiconWords words(counts);
    long leftOut = 0;
    if (!readLexiconWords(path, counts, &words, &leftOut)) return kStatusUsage;
    buildLexicon(std::move(words), lexicon);
    if (leftOut > 0) printMessage(path + ": " + leftOutText(leftOut));
  } catch (const std::bad_alloc&) {
    printMessage(path + ": not enough memory to build the lexicon");
    return kStatusFailure;
  } catch (const std::length_error& error) {
    printMessage(path + ": too large a lexicon (" + error.what() + ")");
    return kStatusFailure;
  }
  if (lexicon->wordCount() > 0) return kStatusSuccess;
  printMessage(path + ": no words to correct to");
  return kStatusUsage;
}

}  // namespace typosim

