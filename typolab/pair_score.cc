// The score of a typing against a wanted word, and its alignment.
#include "typolab/pair_score.h"

#include "models/word_limit.h"

namespace typosim {

void startScoreTables(const TypistParameters& parameters, ScoreTables* tables) {
  startChannelTables(parameters, TableFlavour::kModel, &tables->model);
  startChannelTables(parameters, TableFlavour::kRealised, &tables->realised);
}

std::string scorePair(ScoreTables& tables, const std::string& wanted, const std::string& typed,
                      PairScore* score) {
  TrellisTables word;
  prepareWord(tables.model, wanted, &word);
  // A word of letters has finite tables under any parameters a file holds.
  if (!isWordOfLetters(wanted) && !hasFiniteEntries(word)) {
    return "the model's chances of typing '" + wanted +
           "' overflow under these parameters (a character other than a-z)";
  }
  score->modelLog = logProbabilityOfTyping(word, typed);
  score->path = mostLikelyStates(word, typed);
  prepareWord(tables.realised, wanted, &word);
  score->realisedLog = logProbabilityOfTyping(word, typed);
  return "";
}

namespace {

// Calls typedStep(i) for each typed character i and droppedStep(letter) for
// each dropped double of `path`, in the path's order.
template <typename TypedStep, typename DroppedStep>
void forEachStep(const StatePath& path, TypedStep typedStep, DroppedStep droppedStep) {
  size_t next = 0;
  for (size_t i = 0; i <= path.states.size(); ++i) {
    for (; next < path.dropped.size() && path.dropped[next].before == static_cast<int>(i); ++next) {
      droppedStep(path.dropped[next].letter);
    }
    if (i < path.states.size()) typedStep(i);
  }
}

}  // namespace

std::string alignmentText(const StatePath& path) {
  if (path.states.empty()) return "-";
  std::string text;
  auto separate = [&text]() {
    if (!text.empty()) text += ',';
  };
  forEachStep(
      path,
      [&](size_t i) {
        separate();
        text += std::to_string(stateOfPathEntry(path.states[i]));
        if (isInsertedKeyState(path.states[i])) text += '+';
      },
      [&](int letter) {
        separate();
        text += '=' + std::to_string(letter);
      });
  return text;
}

std::vector<AlignmentStep> alignmentSteps(const std::string& wanted, const std::string& typed,
                                          const StatePath& path) {
  std::vector<AlignmentStep> steps;
  int lastTyped = -1;  // the index in steps of the last key typed for a letter
  int before = -1;     // the letter that key was an attempt at
  forEachStep(
      path,
      [&](size_t i) {
        int position = stateOfPathEntry(path.states[i]);
        if (isInsertedKeyState(path.states[i])) {
          steps.push_back({std::string(1, typed[i]), position, "insert"});
          return;
        }
        bool hit = static_cast<size_t>(position) < wanted.size() && wanted[position] == typed[i];
        steps.push_back({std::string(1, typed[i]), position, hit ? "hit" : "miss"});
        if (position < before) {
          steps[lastTyped].kind = "swap";
          steps.back().kind = "swap";
        }
        before = position;
        lastTyped = static_cast<int>(steps.size()) - 1;
      },
      [&](int letter) {
        steps.push_back({"", letter, "undouble"});
      });
  return steps;
}

}  // namespace typosim
