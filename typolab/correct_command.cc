// typolab correct: a noisy-channel corrector over a lexicon.
#include "typolab/correct_command.h"

#include <unistd.h>

#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "models/corrector.h"
#include "models/decimal_number.h"
#include "typolab/exit_status.h"
#include "typolab/lexicon_file.h"
#include "typolab/line_answers.h"
#include "typolab/number_text.h"
#include "typolab/output.h"
#include "typolab/pair_lines.h"
#include "typolab/subcommand.h"

namespace typosim {

namespace {

// Turns typed words into ranked lexicon words, one output line for each accepted input line.
// CorrectRun gathers the options one at a time, judges their combination and then does the work:
// correctWithLexicon maps an index or reads a word list into one Lexicon, and correctTyped has the
// input answered on threads. The threads share that Lexicon by reference, while each answerer owns
// its Corrector. The functions outside the unnamed namespace let index take and check the same
// lexicon options.
const char* const kCorrectHelp =
    "Usage: typolab correct --lexicon FILE [OPTION]... [TYPED]...\n"
    "Reads typed words, one a line, from the TYPED files (one after another;\n"
    "standard input when there is none, or for -) and writes to standard output\n"
    "one line for each, its fields separated by tabs:\n"
    "\n"
    "  typed  word1  score1  word2  score2  ...\n"
    "\n"
    "the typed word folded to lower case, then the K words w of the lexicon of\n"
    "highest score, best first (equal scores in alphabetical order), each with\n"
    "its score: ln P(typed | w) in the model's tables plus W x ln prior(w), a\n"
    "natural logarithm (17 significant digits). Without counts every word has\n"
    "the prior 1/N, not weighed. Only words the model can type as the typed\n"
    "word are listed, so a typed word with a character other than a-z gets\n"
    "none. The result is exactly that of scoring every word of the lexicon.\n"
    "\n"
    "  --lexicon FILE       the words to correct to, one a line; each is folded to\n"
    "                       lower case and kept only if it is 1 to 99 letters a-z,\n"
    "                       duplicates merged (required); or a lexicon index that\n"
    "                       'typolab index' wrote, read in place with the priors\n"
    "                       it was made with (then without --counts, --prior\n"
    "                       and --prior-weight), for the same corrections\n"
    "  --counts             each lexicon line is 'word<TAB>count' (or a space\n"
    "                       before the count), the count a positive number: the\n"
    "                       prior of a word is its count over the total\n"
    "  --prior FILE         the counts of words, lines 'word<TAB>count' (or a\n"
    "                       space before the count) as with --counts, kept apart\n"
    "                       from the lexicon: the prior of a lexicon word is its\n"
    "                       count over the total of the lexicon's words; a word\n"
    "                       the file lacks counts half the file's smallest count,\n"
    "                       and the file's words not in the lexicon are ignored\n"
    "                       (not with --counts)\n"
    "  --prior-weight W     the weight W of the log prior, a number from 0 to\n"
    "                       1000000: 0 leaves the model's chance alone, 1 is its\n"
    "                       product with the prior (default 0.25, chosen on\n"
    "                       misspellings; with --counts or --prior only)\n"
    "  --top K              list K words (1 to 1000; default 5)\n"
    "  --parameters FILE    the model's parameters, in the format of formats.md\n"
    "                       (see 'typolab type --help'); default: the\n"
    "                       program's defaults\n"
    "  --threads N          correct on N threads (default: the number of cores);\n"
    "                       the output is the same for any N\n"
    "  --help               show this help and exit\n"
    "  --                   end the options: every argument after it is a file,\n"
    "                       even one beginning with '-' (before it, options may\n"
    "                       stand before or after the files)\n"
    "\n"
    "How many lexicon (or prior) lines are left out, each line that is not a\n"
    "word of 1 to 99 letters a-z (with counts, before its count) or is over\n"
    "4096 bytes (whatever its count), is said on standard error; a word's\n"
    "duplicate lines are merged, not left out, and their counts add up. A typed\n"
    "line of more than 99 characters is reported ('typolab: input line N: ...')\n"
    "and skipped.\n"
    "\n"
    "Exit status: 0 on success, 1 when an input or output failed, a line was\n"
    "skipped, memory ran out or no thread could start, 2 for a wrong command\n"
    "line, parameters file, lexicon or prior file.\n";

// The decimal number `text` as a prior's weight, from 0 to kMaxPriorWeight.
bool parseWeight(const std::string& text, double* weight) {
  double value = 0;
  DecimalRead read = readDecimal(text, &value);
  // A number too small for a double still counts as a number here; the value readDecimal left for
  // it goes through the same range check.
  if (read != DecimalRead::kNumber && read != DecimalRead::kUnderflow) return false;
  // Both ends are allowed. Asking for "not inside" instead of "below or above" also refuses a NaN,
  // for which every comparison is false. *weight is set after this check, so a refused text leaves
  // the earlier weight in place.
  if (!(value >= 0.0 && value <= kMaxPriorWeight)) return false;
  *weight = value;
  return true;
}

// The return value tells whether the option was --prior-weight, not whether its value was good: a
// bad weight still returns true, with *fault set, so that the caller does not go on to treat the
// option as unknown.
bool takePriorWeight(ArgumentCursor& cursor, LexiconOptions* options, std::string* fault) {
  std::string text;
  if (!takeTextOption(cursor, "--prior-weight", &text, fault)) return false;
  // When the value was absent, *fault already says so, and parsing the empty text would replace
  // that message with a less fitting one.
  if (fault->empty() && !parseWeight(text, &options->reading.priorWeight)) {
    *fault = "invalid value '" + text + "' for --prior-weight: " + priorWeightRange();
  }
  // Kept apart from the weight itself, because '--prior-weight 0.25' stores the same number as the
  // default and could not otherwise be told from no option at all.
  options->weightGiven = true;
  return true;
}

// What correct says of a lexicon index given with options of a word list.
const char* const kIndexPriorsFault =
    "a lexicon index has its priors built in: '--counts', '--prior' and "
    "'--prior-weight' are for 'typolab index'";

struct CorrectOptions {
  LexiconOptions lexicon;
  // From 1 to kMaxTop, as takeNumberOption enforces; 5 stands when --top is not given.
  std::uint64_t top = 5;
};

// Takes one option of correct at the cursor (see OptionTaker).
bool takeCorrectOption(ArgumentCursor& cursor, CorrectOptions* options, std::string* fault) {
  return takeNumberOption(cursor, "--top", 1, kMaxTop, &options->top, fault) ||
         takeLexiconOption(cursor, &options->lexicon, fault);
}

// Starts from the typed word and appends two fields for each correction, in the order the
// corrector gives them. Two corrections make 1 + 2 x 2 = 5 fields; with none, the line is the
// typed word alone, so the word still gets its line.
std::string correctionLine(const Lexicon& lexicon, Corrector& corrector, const std::string& typed,
                           int top) {
  std::string line = typed;
  for (const Correction& correction : corrector.correct(typed, top)) {
    // correction.word is a key into the lexicon, not the text of the word, so `lexicon` must be
    // the one the corrector was built over.
    line +=
        "\t" + std::string(lexicon.word(correction.word)) + "\t" + numberText(correction.logScore);
  }
  return line + "\n";
}

// The answerer of one thread: its own corrector, the lexicon shared.
LineAnswer correctionAnswerer(const CorrectOptions& options, const TypistParameters& parameters,
                              const Lexicon& lexicon) {
  // Held by a shared pointer so that the corrector outlives this function and stays alive as long
  // as the returned lambda or a copy of it does. The copies use the same corrector.
  auto corrector = std::make_shared<Corrector>(lexicon, parameters);
  // At most kMaxTop, 1000, so the narrowing loses nothing.
  int top = static_cast<int>(options.top);
  // The lexicon is captured by reference and must outlive the answerer. The result is true with an
  // output line in *answer, or false with the reason why the typed word was refused.
  return [&lexicon, corrector, top](const InputLine& line, std::string* answer) {
    *answer = typedWordFault(line.text.size(), line.tooLong);
    if (!answer->empty()) return false;
    *answer = correctionLine(lexicon, *corrector, foldedToLowerCase(line.text), top);
    // The length check above comes first, so an overlong word never reaches the corrector. Folding
    // happens before the line is built, so the output shows the folded word: "Teh" is printed as
    // "teh".
    return true;
  };
}

// Ends the program when memory runs out while correcting, on any thread:
// the new-handler once the lexicon is built.
[[noreturn]] void outOfMemoryWhileCorrecting() {
  // The heap is exhausted here, so the message is a static array and goes out through write,
  // without allocating. A new-handler that returned would make operator new try again, so this one
  // ends the process with _exit, which runs no destructors or exit handlers while other threads
  // may still be working.
  static const char message[] = "typolab: not enough memory to correct the typed words\n";
  // One less than the array's size, to leave out the terminating null character.
  ssize_t written = ::write(STDERR_FILENO, message, sizeof message - 1);
  (void)written;
  ::_exit(kStatusFailure);
}

int correctTyped(const CorrectOptions& options, const SharedOptions& shared,
                 const TypistParameters& parameters, const Lexicon& lexicon) {
  // Passes a maker of answerers rather than one answerer, since a Corrector is not shared between
  // threads. The maker refers to the arguments of this function, which live until the call
  // returns.
  return answerEachInputLine(shared.files, shared.threads,
                             [&]() { return correctionAnswerer(options, parameters, lexicon); });
}

// Maps the lexicon index, or reads the prior file when there is one and
// the word list; then corrects the typed words with the lexicon.
int correctWithLexicon(const CorrectOptions& options, const SharedOptions& shared,
                       const TypistParameters& parameters) {
  // Owned by this call: the answerers refer to it, and correctTyped returns before it is
  // destroyed.
  Lexicon lexicon;
  const LexiconOptions& given = options.lexicon;
  int status = kStatusSuccess;
  if (isLexiconIndexFile(given.lexiconPath)) {
    // Any one of the three is refused, even a weight equal to the default. lexiconOptionsFault
    // cannot find this, as it sees the options and not what kind of file the path names.
    bool priorGiven = given.reading.counts || !given.priorPath.empty() || given.weightGiven;
    if (priorGiven) printMessage(given.lexiconPath + ": " + kIndexPriorsFault);
    status = priorGiven ? kStatusUsage : mapLexiconIndexFile(given.lexiconPath, &lexicon);
  } else {
    status = readLexiconWithOptions(given, &lexicon);
  }
  if (status != kStatusSuccess) return status;
  // Set after loading because its message speaks of correcting typed words, which would be untrue
  // of a shortage while the lexicon is read. The handler holds for the whole process, so it covers
  // the worker threads too.
  std::set_new_handler(outOfMemoryWhileCorrecting);
  return correctTyped(options, shared, parameters, lexicon);
}

class CorrectRun : public SubcommandRun {
 public:
  bool takeOption(ArgumentCursor& cursor, std::string* fault) override {
    return takeCorrectOption(cursor, &options_, fault);
  }
  // Judged apart from takeOption because options come in any order: '--prior-weight 1 --counts' is
  // right as a whole, though the weight stands alone when it is taken.
  std::string optionsFault() const override { return lexiconOptionsFault(options_.lexicon); }
  int work(const SharedOptions& shared, const TypistParameters& parameters) override {
    return correctWithLexicon(options_, shared, parameters);
  }

 private:
  CorrectOptions options_;
};

std::unique_ptr<SubcommandRun> startCorrectRun() { return std::make_unique<CorrectRun>(); }

}  // namespace

std::string priorWeightRange() {
  // Converted to an integer first, since to_string of a double would add six decimals:
  // "1000000.000000".
  return "expected a number from 0 to " + std::to_string(static_cast<long long>(kMaxPriorWeight));
}

// Returns the first fault found, so the order of the checks decides what is said: with no lexicon
// and both --counts and --prior, the missing lexicon is named.
std::string correctOptionsFault(bool noLexicon, bool counts, bool prior, bool weight) {
  if (noLexicon) return "option '--lexicon' is required";
  if (counts && prior) return "options '--counts' and '--prior' exclude each other";
  if (weight && !counts && !prior) return "option '--prior-weight' needs '--counts' or '--prior'";
  return "";
}

bool takeLexiconOption(ArgumentCursor& cursor, LexiconOptions* options, std::string* fault) {
  // --counts takes no value, so it is a flag; in '--counts words.txt' the second argument is left
  // as an operand.
  if (takeFlag(cursor, "--counts")) {
    options->reading.counts = true;
    return true;
  }
  return takeTextOption(cursor, "--lexicon", &options->lexiconPath, fault) ||
         takeTextOption(cursor, "--prior", &options->priorPath, fault) ||
         takePriorWeight(cursor, options, fault);
}

std::string lexiconOptionsFault(const LexiconOptions& options) {
  // An empty path stands for an option not given. That holds because takeTextOption reports an
  // empty value as a fault.
  return correctOptionsFault(options.lexiconPath.empty(), options.reading.counts,
                             !options.priorPath.empty(), options.weightGiven);
}

int readLexiconWithOptions(const LexiconOptions& options, Lexicon* lexicon) {
  // A copy, because the caller's options are constant and must not keep a pointer to the local
  // `prior`.
  LexiconReading reading = options.reading;
  WordCounts prior;
  if (!options.priorPath.empty()) {
    // The prior comes first because readLexiconFile needs its counts; when it fails, *lexicon has
    // not been touched.
    int status = readPriorFile(options.priorPath, &prior);
    if (status != kStatusSuccess) return status;
    // Valid until this function returns, which is after readLexiconFile has finished with it.
    // Without a prior file the pointer stays as the options hold it, null by default.
    reading.prior = &prior;
  }
  return readLexiconFile(options.lexiconPath, reading, lexicon);
}

std::string typedWordFault(std::size_t length, bool tooLong) {
  // A cut line is refused whatever its length, since `length` then measures the part that was
  // kept. Otherwise 99 bytes pass and 100 do not, and an empty word passes.
  if (!tooLong && length <= static_cast<size_t>(maxWordLength)) return "";
  return "a word of more than " + std::to_string(maxWordLength) + " characters";
}

const Subcommand correctSubcommand = {"correct",    "the lexicon words a typing most likely meant",
                                      kCorrectHelp, true,
                                      true,         startCorrectRun};

}  // namespace typosim
