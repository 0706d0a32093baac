// Pairs typed by the library for the tests of the learner.
#include "testing/typed_pairs.h"

#include <cctype>
#include <map>
#include <utility>

#include "models/random_generator.h"
#include "simulation/silent_typing.h"
#include "testing/temp_folder.h"

namespace typosim {

namespace {

// Gives the article's letter runs, lower-cased and in reading order, so typedPairs can walk them
// by index. Anything that is not a letter ends a run: "don't" gives "don" and "t".
std::vector<std::string> articleWords() {
  std::vector<std::string> words;
  std::string word;
  // The added space ends a run that reaches the end of the file, which would otherwise never be
  // pushed.
  for (char c : readFile(TYPOSIM_SAMPLE_ARTICLE) + " ") {
    if (std::isalpha(static_cast<unsigned char>(c))) {
      word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  return words;
}

}  // namespace

std::vector<TypingPair> typedPairs(const TypistParameters& parameters, int count,
                                   std::uint32_t seed) {
  // Read on the first call and kept, so later calls share one word list whatever their parameters.
  static const std::vector<std::string> words = articleWords();
  const TypingTables tables = builtTypingTables(parameters);
  RandomGenerator generator = {seed};
  // The map merges equal pairs and orders them by wanted word, then by typing, so the result does
  // not show the order of typing. The counts add up to `count`.
  std::map<std::pair<std::string, std::string>, double> counts;
  char typed[maxTypedLength];
  for (int i = 0; i < count; ++i) {
    const std::string& word = words[i % words.size()];
    int length =
        typeWordSilently(tables, word.c_str(), static_cast<int>(word.size()), generator, typed);
    counts[{word, std::string(typed, length)}] += 1.0;
  }
  std::vector<TypingPair> pairs;
  for (const auto& entry : counts) {
    pairs.push_back({entry.first.first, entry.first.second, entry.second});
  }
  return pairs;
}

std::vector<TypingPair> errorsOf(const std::vector<TypingPair>& pairs) {
  std::vector<TypingPair> errors;
  for (const TypingPair& pair : pairs) {
    if (pair.typed != pair.wanted) errors.push_back(pair);
  }
  return errors;
}

std::string pairLines(const std::vector<TypingPair>& pairs) {
  std::string lines;
  for (const TypingPair& pair : pairs) {
    // The count is cut to a whole number: 2.0 writes two lines, 0.5 none.
    for (int i = 0; i < static_cast<int>(pair.count); ++i) {
      lines += pair.wanted + "\t" + pair.typed + "\n";
    }
  }
  return lines;
}

ModelParameters typist(double P_hit, double deg_kb, double P_moveOn, double deg_sp) {
  // The order is that of the ModelParameters fields, not of the arguments: typist(0.6, 2, 0.8, 2)
  // gives about {0.2, 0.8, 2, 0.6, 0.4, 2}.
  return {1.0 - P_moveOn, P_moveOn, deg_sp, P_hit, 1.0 - P_hit, deg_kb};
}

}  // namespace typosim
