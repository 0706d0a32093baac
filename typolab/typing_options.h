// The options of typolab type that shape the typing of each line (--field,
// --json-key, --word-rate, --type-everything, --keep), checked and settled
// into a typing run: one home for the command line and the Python module.
#ifndef TYPOSIM_TYPOLAB_TYPING_OPTIONS_H_
#define TYPOSIM_TYPOLAB_TYPING_OPTIONS_H_

#include <cstdint>
#include <string>
#include <vector>

#include "simulation/silent_typing.h"
#include "typolab/typing_pipeline.h"

namespace typosim {

// The most copies of each line.
constexpr std::uint64_t kMaxCopies = 1000000;

struct TypingOptions {
  std::uint64_t field = 0;  // 0: the whole line
  bool jsonKeyGiven = false;
  std::string jsonKey;
  bool wordRateGiven = false;
  double wordRate = 1;
  bool typeEverything = false;
  std::vector<std::string> keptPatterns;  // ECMAScript regular expressions
};

// What is wrong with the options: a word rate outside 0 to 1, --field with
// --json-key, a pattern that does not compile; an empty string when nothing
// is.
std::string typingOptionsFault(const TypingOptions& options);

// The seed of a run given none: the clock's nanoseconds since the epoch.
std::uint64_t seedFromClock();

// Settles the options into `run`, typing with `tables`.
// REQUIRES: typingOptionsFault(options) is empty; `tables` outlives the run.
void applyTypingOptions(const TypingOptions& options, const TypingTables* tables, TypingRun* run);

}  // namespace typosim

#endif  // TYPOSIM_TYPOLAB_TYPING_OPTIONS_H_
