// The options of typolab type that shape the typing of each line.
#include "typolab/typing_options.h"

#include <chrono>
#include <cmath>
#include <regex>

#include "typolab/number_text.h"

namespace typosim {

// Checks the typing options, takes a seed from the clock, and settles checked options into a run.
// The check has to come first: settling tests nothing again, so a malformed pattern would throw
// there.
std::string typingOptionsFault(const TypingOptions& options) {
  // Negating the range test also refuses NaN, for which both comparisons are false.
  if (options.wordRateGiven && !(options.wordRate >= 0.0 && options.wordRate <= 1.0)) {
    return "invalid value '" + shortestNumberText(options.wordRate) +
           "' for --word-rate: expected a number from 0 to 1";
  }
  if (options.field > 0 && options.jsonKeyGiven) return "--field and --json-key exclude each other";
  for (const std::string& pattern : options.keptPatterns) {
    try {
      // Built only to see whether the constructor throws, then dropped.
      std::regex compiled(pattern, std::regex::ECMAScript);
    } catch (const std::regex_error& error) {
      return "invalid --keep pattern '" + pattern + "': " + error.what();
    }
  }
  return "";
}

std::uint64_t seedFromClock() {
  auto since = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(since).count());
}

void applyTypingOptions(const TypingOptions& options, const TypingTables* tables, TypingRun* run) {
  TypingRules& rules = run->rules;
  // Starting from defaults keeps patterns of an earlier call from piling up.
  rules = TypingRules();
  rules.tables = tables;
  if (options.wordRateGiven) {
    // Scales the rate by 2^53: 0.5 gives 2^52, and 1 gives 2^53 itself.
    rules.wordThreshold = static_cast<std::uint64_t>(std::ldexp(options.wordRate, 53));
  }
  rules.kept.urlsMailsAndTags = !options.typeEverything;
  for (const std::string& pattern : options.keptPatterns) {
    rules.kept.patterns.emplace_back(pattern, std::regex::ECMAScript);
  }
  run->field = options.field;
  run->jsonKeyGiven = options.jsonKeyGiven;
  run->jsonKey = options.jsonKey;
}

}  // namespace typosim
