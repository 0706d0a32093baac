// The score of a typing against a wanted word, and its alignment.
#include "typolab/pair_score.h"

namespace typosim {

void startScoreTables(const TypistParameters& parameters, ScoreTables* tables) {
  startChannelTables(parameters, TableFlavour::kModel, &tables->model);
  startChannelTables(parameters, TableFlavour::kRealised, &tables->realised);
}

std::string scorePair(ScoreTables& tables, const std::string& wanted, const std::string& typed,
                      PairScore* score) {
  TrellisTables word;
  prepareWord(tables.model, wanted, &word);
  if (!hasFiniteEntries(word)) {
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
    text += std::to_string(stateOfPathEntry(path.states[i]));
    if (isInsertedKeyState(path.states[i])) text += '+';
  }
  return text;
}

std::vector<AlignmentStep> alignmentSteps(const std::string& wanted, const std::string& typed,
                                          const StatePath& path) {
  std::vector<AlignmentStep> steps;
  int before = -1;  // the letter the key before was an attempt at
  for (size_t i = 0; i < path.states.size(); ++i) {
    int position = stateOfPathEntry(path.states[i]);
    if (isInsertedKeyState(path.states[i])) {
      steps.push_back({typed[i], position, "insert"});
      continue;
    }
    bool hit = static_cast<size_t>(position) < wanted.size() && wanted[position] == typed[i];
    steps.push_back({typed[i], position, hit ? "hit" : "miss"});
    bool stepBack = position < before;
    before = position;
    if (stepBack) {
      steps[i - 1].kind = "swap";
      steps[i].kind = "swap";
    }
  }
  return steps;
}

}  // namespace typosim
