// The lexicon file of typolab correct, read line by line into a lexicon or
// mapped as an index, and its prior file, read line by line into word
// counts.
#include "typolab/lexicon_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "models/decimal_number.h"
#include "typolab/exit_status.h"
#include "typolab/lexicon_index.h"
#include "typolab/line_input.h"
#include "typolab/mapped_file.h"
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

// Reads the lexicon's lines that `forEachLine` gives into `words`,
// counting in *leftOut the lines left out: too long, or not a word the
// lexicon keeps. False after a wrong count (in *fault) or a file that could
// not be read (reported).
bool readLexiconWords(const std::string& name, const LexiconLines& forEachLine, bool counts,
                      LexiconWords* words, long* leftOut, std::string* fault) {
  bool readAll = forEachLine(
      [&](const InputLine& line) {
        std::string word;
        double count = 0.0;
        if (!fault->empty()) return;
        if (line.tooLong) {
          ++*leftOut;
        } else if (!lexiconEntry(line.text, counts, &word, &count)) {
          *fault = name + ":" + std::to_string(line.number) +
                   ": not 'word<TAB>count' with a positive count";
        } else if (!words->add(word.data(), word.size(), count)) {
          ++*leftOut;
        }
      },
      [fault]() { return fault->empty(); });
  return readAll && fault->empty();
}

// "N lines left out (...)", what the lexicon's summary says.
std::string leftOutText(long lines) {
  return std::to_string(lines) + (lines == 1 ? " line" : " lines") +
         " left out (not a word of 1 to " + std::to_string(maxWordLength) +
         " letters a-z, or over " + std::to_string(kMaxInputLineLength) + " bytes)";
}

}  // namespace

int readLexicon(const std::string& name, const LexiconLines& forEachLine,
                const LexiconReading& reading, Lexicon* lexicon, std::string* fault,
                std::string* note) {
  try {
    LexiconWords words(reading.counts);
    long leftOut = 0;
    if (!readLexiconWords(name, forEachLine, reading.counts, &words, &leftOut, fault)) {
      return kStatusUsage;
    }
    buildLexicon(std::move(words), lexicon, {reading.prior, reading.priorWeight});
    if (leftOut > 0) *note = name + ": " + leftOutText(leftOut);
  } catch (const std::bad_alloc&) {
    *fault = name + ": not enough memory to build the lexicon";
    return kStatusFailure;
  } catch (const std::length_error& error) {
    *fault = name + ": too large a lexicon (" + error.what() + ")";
    return kStatusFailure;
  }
  if (lexicon->wordCount() > 0) return kStatusSuccess;
  *fault = name + ": no words to correct to";
  return kStatusUsage;
}

int readPrior(const std::string& name, const LexiconLines& forEachLine, WordCounts* counts,
              std::string* fault, std::string* note) {
  try {
    LexiconWords words(true);
    long leftOut = 0;
    if (!readLexiconWords(name, forEachLine, true, &words, &leftOut, fault)) return kStatusUsage;
    *counts = WordCounts(std::move(words));
    if (leftOut > 0) *note = name + ": " + leftOutText(leftOut);
  } catch (const std::bad_alloc&) {
    *fault = name + ": not enough memory to read the word counts";
    return kStatusFailure;
  } catch (const std::length_error& error) {
    *fault = name + ": too many word counts (" + error.what() + ")";
    return kStatusFailure;
  }
  if (counts->size() > 0) return kStatusSuccess;
  *fault = name + ": no words to count";
  return kStatusUsage;
}

namespace {

// The lines of the file `path`.
LexiconLines linesOfFile(const std::string& path) {
  return [path](const std::function<void(const InputLine&)>& onLine,
                const std::function<bool()>& afterRead) {
    return forEachInputLine({path}, onLine, afterRead);
  };
}

// Says the note and the fault of a reading on standard error.
void printReadingMessages(const std::string& note, const std::string& fault) {
  if (!note.empty()) printMessage(note);
  if (!fault.empty()) printMessage(fault);
}

}  // namespace

int readLexiconFile(const std::string& path, const LexiconReading& reading, Lexicon* lexicon) {
  std::string fault, note;
  int status = readLexicon(path, linesOfFile(path), reading, lexicon, &fault, &note);
  printReadingMessages(note, fault);
  return status;
}

int readPriorFile(const std::string& path, WordCounts* counts) {
  std::string fault, note;
  int status = readPrior(path, linesOfFile(path), counts, &fault, &note);
  printReadingMessages(note, fault);
  return status;
}

bool isLexiconIndexFile(const std::string& path) {
  int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
  if (descriptor < 0) return false;
  struct stat status;
  unsigned char start[sizeof kLexiconIndexMagic];
  bool index = ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
               ::read(descriptor, start, sizeof start) == static_cast<ssize_t>(sizeof start) &&
               startsAsLexiconIndex(start, sizeof start);
  ::close(descriptor);
  return index;
}

int mapLexiconIndexFile(const std::string& path, Lexicon* lexicon) {
  std::string fault;
  try {
    std::shared_ptr<const MappedFile> file = MappedFile::open(path, &fault);
    if (file != nullptr && viewLexiconIndex(file->data(), file->size(), lexicon, &fault)) {
      lexicon->storage = file;
      return kStatusSuccess;
    }
  } catch (const std::bad_alloc&) {
    *lexicon = Lexicon();
    printMessage(path + ": not enough memory to read the lexicon index");
    return kStatusFailure;
  }
  printMessage(path + ": " + fault);
  return kStatusUsage;
}

}  // namespace typosim
