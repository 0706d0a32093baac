// typolab correct: the lexicon words a typist most likely meant.
#ifndef TYPOSIM_TYPOLAB_CORRECT_COMMAND_H_
#define TYPOSIM_TYPOLAB_CORRECT_COMMAND_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "models/lexicon.h"
#include "typolab/command_line.h"
#include "typolab/lexicon_file.h"
#include "typolab/subcommand.h"

namespace typosim {

// The most corrections a line may ask for.
constexpr std::uint64_t kMaxTop = 1000;

// The weight of a prior from counts when --prior-weight is not given:
// fitted by top-1 correction of the training part of bench/evaluate's
// misspellings (docs/evaluation.md).
constexpr double kDefaultPriorWeight = 0.25;

// "expected a number from 0 to 1000000", the range of --prior-weight.
std::string priorWeightRange();

// What is wrong with correct's options taken together: no lexicon, both
// --counts and --prior, or --prior-weight with neither; "" when nothing.
std::string correctOptionsFault(bool noLexicon, bool counts, bool prior, bool weight);

// The options naming a lexicon and its priors, which correct and index
// both take: --lexicon, --counts, --prior, --prior-weight.
struct LexiconOptions {
  LexiconReading reading = {false, nullptr, kDefaultPriorWeight};
  bool weightGiven = false;
  std::string lexiconPath;
  std::string priorPath;
};

// Takes one of those options at the cursor (see OptionTaker).
bool takeLexiconOption(ArgumentCursor& cursor, LexiconOptions* options, std::string* fault);

// correctOptionsFault of those options.
std::string lexiconOptionsFault(const LexiconOptions& options);

// Reads the prior file when there is one, then the word list into
// *lexicon with its priors, reporting any fault (readPriorFile,
// readLexiconFile). Returns their status.
int readLexiconWithOptions(const LexiconOptions& options, Lexicon* lexicon);

// What is wrong with a typed word of `length` bytes (too long, when cut
// from a longer line): "a word of more than 99 characters"; "" when nothing.
std::string typedWordFault(std::size_t length, bool tooLong);

extern const Subcommand correctSubcommand;

}  // namespace typosim

#endif  // TYPOSIM_TYPOLAB_CORRECT_COMMAND_H_
