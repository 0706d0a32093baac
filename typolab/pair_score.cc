// The score of a typing against a wanted word, and its alignment.
#include "typolab/pair_score.h"

#include <algorithm>

#include "models/alphabet.h"
#include "models/keyboard_model.h"

namespace typosim {

namespace {

// Whether every byte of `word` types a letter a-z once lower-cased: such a
// word's tables are finite under any parameters a file may hold.
bool hasOnlyLetters(const std::string& word) {
  return std::all_of(word.begin(), word.end(),
                     [](char c) { return isLowerLetter(lowerCaseLetter(c)); });
}

}  // namespace

void startScoreTables(const TypistParameters& parameters, ScoreTables* tables) {
  startChannelTables(parameters, TableFlavour::kModel, &tables->model);
  startChannelTables(parameters, TableFlavour::kRealised, &tables->realised);
}

std::string scorePair(ScoreTables& tables, const std::string& wanted, const std::string& typed,
                      PairScore* score) {
  TrellisTables word;
  prepareWord(tables.model, wanted, &word);
  if (!hasOnlyLetters(wanted) && !hasFiniteEntries(word)) {
    return "the model's chances of typing '" + wanted +
           "' overflow under these parameters (a character other than a-z)";
  }
  score->modelLog = logProbabilityOfTyping(word, typed);
  score->path = mostLikelyStates(word, typed);
  prepareWord(tables.realised, wanted, &word);
  score->realisedLog = logProbabilityOfTyping(word, typed);
  return "";
}

std::string alignmentText(const StatePath& path) {
  if (path.states.empty()) return "-";
  std::string text;
  for (size_t i = 0; i < path.states.size(); ++i) {
    if (i > 0) text += ',';
    text += std::to_string(path.states[i]);
  }
  return text;
}

std::vector<AlignmentStep> alignmentSteps(const std::string& wanted, const std::string& typed,
                                          const StatePath& path) {
  std::vector<AlignmentStep> steps;
  for (size_t i = 0; i < path.states.size(); ++i) {
    int position = path.states[i];
    bool hit = static_cast<size_t>(position) < wanted.size() && wanted[position] == typed[i];
    steps.push_back({typed[i], position, hit ? "hit" : "miss"});
    if (i > 0 && position < path.states[i - 1]) {
      steps[i - 1].kind = "swap";
      steps[i].kind = "swap";
    }
  }
  return steps;
}

}  // namespace typosim
