// Fitting the model to pairs of wanted and typed words as typolab fit does:
// the pairs gathered (identical ones merged), the start settled from the
// options, and the faults that stop a fit; one home for the command line
// and the Python module.
#ifndef TYPOSIM_TYPOLAB_PAIR_FIT_H_
#define TYPOSIM_TYPOLAB_PAIR_FIT_H_

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "models/parameter_fitting.h"
#include "models/typist_parameters.h"

namespace typosim {

// The pairs of an input, identical ones merged with their count, and the
// number of the first line of each.
class FitPairs {
 public:
  // Adds the pair of line `lineNumber`, 'wanted<TAB>typed' (parsePairLine,
  // letters only); an empty string, or what is wrong with it.
  std::string add(const std::string& text, long lineNumber);
  void collect(std::vector<TypingPair>* pairs, std::vector<long>* firstLines) const;

 private:
  std::map<std::pair<std::string, std::string>, std::pair<double, long>> counts_;
};

// What a fit is asked for beside the pairs and the start.
struct FitRequest {
  bool errorsOnly = false;
  bool swaps = false;       // fit P_swap too, from kSwapStart when the start has none
  bool undouble = false;    // fit P_undouble too, from kUndoubleStart when the start has none
  bool insertions = false;  // fit the inserted keys too, from kInsertStart when the start has none
  std::string layoutName;   // fit on this keyboard; empty for the start's
  // Learn the keyboard's rows (fitLearnedKeys) and write them to this file;
  // empty for not.
  std::string learnedKeysPath;
};

// The start of a fit: `start` on the requested keyboard (its layout file
// named by absolute path, a relative one taken from `layoutFolder`, the
// start's folder), P_swap, P_undouble and P_insert started when they are
// asked for. False with
// *fault when the layout cannot be read. A learned-keys file that the start
// names is named by absolute path too.
bool settleFitStart(const FitRequest& request, const std::string& layoutFolder,
                    TypistParameters* start, std::string* fault);

// The number of pairs the likelihood counts.
double pairsCounted(const std::vector<TypingPair>& pairs, bool errorsOnly);

// The settings of a fit that `request` asks for (errorsOnly, fitUndouble,
// insertions).
FitSettings fitSettingsOf(const FitRequest& request);

// Fits `pairs` from `start` into *fit, with learned keys when
// settings.learnKeys (*choice then says the smoothing chosen). Returns
// kStatusSuccess, or with *fault: kStatusFailure when no pair counts,
// kStatusUsage when a pair is impossible under the start (the first such
// line named).
int fitPairs(const TypistParameters& start, const std::vector<TypingPair>& pairs,
             const std::vector<long>& firstLines, const FitSettings& settings, FitResult* fit,
             std::string* fault, KeySmoothingChoice* choice = nullptr);

// How the written parameters name the file `name` (a relative path taken
// from `folder`): by its absolute path, since they may be read from another
// folder.
std::string fileNameToWrite(const std::string& name, const std::string& folder);

// Names the file `path` in the learned rows of `typist` (as the written
// parameters name it) and returns the text to write there.
std::string learnedKeysToWrite(const std::string& path, TypistParameters* typist);

}  // namespace typosim

#endif  // TYPOSIM_TYPOLAB_PAIR_FIT_H_
