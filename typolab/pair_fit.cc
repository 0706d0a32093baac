// Fitting the model to pairs of wanted and typed words as typolab fit does.
#include "typolab/pair_fit.h"

#include <cmath>
#include <filesystem>

#include "typolab/exit_status.h"
#include "typolab/layout_file.h"
#include "typolab/learned_keys_file.h"
#include "typolab/pair_lines.h"

namespace typosim {

namespace {

// Where swaps are started: expectation maximisation never leaves 0.
constexpr double kSwapStart = 0.01;
constexpr double kUndoubleStart = 0.01;
constexpr double kInsertStart = 0.01;

// How the written parameters name the keyboard `name` (a relative layout
// file taken from `folder`): as given for the two built in, a layout file by
// its absolute path (fileNameToWrite).
std::string layoutNameToWrite(const std::string& name, const std::string& folder) {
  if (name == "ring" || name == "qwerty") return name;
  return fileNameToWrite(name, folder);
}

// The first line whose pair is impossible under `start`.
long firstImpossibleLine(const TypistParameters& start, const std::vector<TypingPair>& pairs,
                         const std::vector<long>& firstLines, bool errorsOnly) {
  long first = 0;
  for (size_t i = 0; i < pairs.size(); ++i) {
    bool impossible = logLikelihoodOfPairs(start, {pairs[i]}, errorsOnly) == -HUGE_VAL;
    if (impossible && (first == 0 || firstLines[i] < first)) first = firstLines[i];
  }
  return first;
}

}  // namespace

// How the written parameters name the file `name` (a relative path taken
// from `folder`): by its absolute path, since the output may be read from
// another folder.
std::string fileNameToWrite(const std::string& name, const std::string& folder) {
  std::filesystem::path path(name);
  if (path.is_relative()) path = std::filesystem::absolute(std::filesystem::path(folder) / path);
  return path.lexically_normal().string();
}

std::string FitPairs::add(const std::string& text, long lineNumber) {
  std::string wanted, typed;
  std::string fault = parsePairLine(text, true, &wanted, &typed);
  if (!fault.empty()) return fault;
  auto entry = counts_.insert({{wanted, typed}, {0.0, lineNumber}}).first;
  entry->second.first += 1.0;
  return "";
}

void FitPairs::collect(std::vector<TypingPair>* pairs, std::vector<long>* firstLines) const {
  for (const auto& entry : counts_) {
    pairs->push_back({entry.first.first, entry.first.second, entry.second.first});
    firstLines->push_back(entry.second.second);
  }
}

bool settleFitStart(const FitRequest& request, const std::string& layoutFolder,
                    TypistParameters* start, std::string* fault) {
  std::string folder = layoutFolder;
  if (!request.layoutName.empty()) {
    folder.clear();
    if (!layoutByName(request.layoutName, "", &start->keyboard, fault)) return false;
  }
  start->keyboard.name = layoutNameToWrite(start->keyboard.name, folder);
  if (start->keyboard.learned.on) {
    start->keyboard.learned.name = fileNameToWrite(start->keyboard.learned.name, layoutFolder);
  }
  if (request.swaps && start->P_swap == 0.0) start->P_swap = kSwapStart;
  if (request.undouble && start->P_undouble == 0.0) start->P_undouble = kUndoubleStart;
  if (request.insertions && start->insert.P_insert == 0.0) start->insert.P_insert = kInsertStart;
  return true;
}

FitSettings fitSettingsOf(const FitRequest& request) {
  FitSettings settings;
  settings.errorsOnly = request.errorsOnly;
  settings.fitUndouble = request.undouble;
  settings.insertions = request.insertions;
  settings.learnKeys = !request.learnedKeysPath.empty();
  return settings;
}

double pairsCounted(const std::vector<TypingPair>& pairs, bool errorsOnly) {
  double total = 0.0;
  for (const TypingPair& pair : pairs) {
    if (!errorsOnly || pair.typed != pair.wanted) total += pair.count;
  }
  return total;
}

int fitPairs(const TypistParameters& start, const std::vector<TypingPair>& pairs,
             const std::vector<long>& firstLines, const FitSettings& settings, FitResult* fit,
             std::string* fault, KeySmoothingChoice* choice) {
  if (pairsCounted(pairs, settings.errorsOnly) == 0) {
    *fault = "no pairs to fit";
    return kStatusFailure;
  }
  if (logLikelihoodOfPairs(start, pairs, settings.errorsOnly) > -1e308) {
    KeySmoothingChoice unreported;
    *fit = settings.learnKeys
               ? fitLearnedKeys(start, pairs, settings, choice ? choice : &unreported)
               : fitParameters(start, pairs, settings);
    return kStatusSuccess;
  }
  *fault = "input line " +
           std::to_string(firstImpossibleLine(start, pairs, firstLines, settings.errorsOnly)) +
           ": a pair impossible under the start parameters (its chance is 0, or below the "
           "range of double)";
  return kStatusUsage;
}

std::string learnedKeysToWrite(const std::string& path, TypistParameters* typist) {
  typist->keyboard.learned.name = fileNameToWrite(path, "");
  return learnedKeysFileText(typist->keyboard.learned);
}

}  // namespace typosim
