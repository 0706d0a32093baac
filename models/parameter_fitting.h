// Learning the typist: maximum-likelihood estimates of P_hit, deg_kb,
// P_moveOn and deg_sp from pairs of a wanted word and its typing, by
// expectation maximisation over the forward-backward passes of the model
// flavour.
#ifndef TYPOSIM_MODELS_PARAMETER_FITTING_H_
#define TYPOSIM_MODELS_PARAMETER_FITTING_H_

#include <functional>
#include <string>
#include <vector>

#include "models/parameters.h"
#include "models/typist_parameters.h"

namespace typosim {

// A wanted word and a typing of it, both of the letters a-z only and at
// least one letter long, and how many times the pair occurs in the data.
struct TypingPair {
  std::string wanted;
  std::string typed;
  double count;
};

// The search range of deg_kb and deg_sp. An estimate that would lie beyond
// it (all misses next to the key, say) stops on the bound.
constexpr double minFittedDegree = 1e-3;
constexpr double maxFittedDegree = 1e3;

// The log-likelihood of `pairs` under `parameters` in the model flavour, in
// natural logarithms, each pair counted `count` times. With `errorsOnly`
// each pair's term is log(P(typed | wanted) / (1 - P(wanted | wanted))), the
// likelihood given that the typing differs from the word, the denominator
// taken as log(-expm1(log P(wanted | wanted))) so no digits cancel, or,
// where -expm1 gives less than 2^-20 and so keeps too few of its bits, as
// the sum over the typings' first departures from the word
// (probabilityOfOtherTyping); pairs whose typing equals the word are then
// left out. -infinity when a pair is impossible.
// Swaps and the keyboard are the parameters'.
double logLikelihoodOfPairs(const TypistParameters& parameters,
                            const std::vector<TypingPair>& pairs, bool errorsOnly);

// Runs every task of the list once (see FitSettings::runTogether).
using TaskRunner = std::function<void(const std::vector<std::function<void()>>& tasks)>;

struct FitSettings {
  bool errorsOnly = false;
  int maxIterations = 1000;
  // Stops once an iteration raises the log-likelihood by less than this
  // share of its size.
  double relativeTolerance = 1e-13;
  // Learns the keyboard's rows for the letters a-z (LearnedKeys) instead of
  // P_hit and deg_kb, each row w the expected keys typed for w plus
  // keySmoothing times the start keyboard's rule row for w (its P_hit,
  // P_miss and deg_kb on its layout), normalised: the maximum of the
  // likelihood times a Dirichlet prior, which the iterations then raise.
  bool learnKeys = false;
  // Fits P_undouble too (from the start's, which must be above 0 for it to
  // move); otherwise it stays as the start gives it.
  bool fitUndouble = false;
  double keySmoothing = 0.0;  // above 0 when learnKeys
  // Fits the inserted keys too (InsertedKeys): P_insert as the expected
  // share of inserted keys among the steps from letters with a next letter,
  // the mixture's weights as the expected share of inserted keys from each
  // part, and the table as the expected keys from the table part plus one
  // for each key, normalised (the maximum of the likelihood times a
  // Dirichlet prior of 2 for each key, which the iterations then raise, so
  // that no key is ever impossible). A start whose P_insert is 0 stays
  // without inserted keys. Without it the inserted keys stay as given.
  bool insertions = false;
  // Called after every iteration with its number (from 1) and the
  // log-likelihood it reached; may be empty.
  std::function<void(int iteration, double logLikelihood)> progress;
  // Runs fits that do not depend on each other (fitLearnedKeys'), each
  // once, in any order or at the same time, and returns when every one is
  // done; empty: one after another on the calling thread. The fits are the
  // same either way, so the result is too. Fits run through it get no
  // progress.
  TaskRunner runTogether;
};

struct FitResult {
  // P_miss = 1 - P_hit and P_repeat = 1 - P_moveOn, except where that
  // difference is 0 while the expected misses (repeats) are not: then their
  // share of the key presses (of the moves).
  ModelParameters parameters;
  // The same with P_swap, P_undouble, the inserted keys and the start's
  // keyboard.
  TypistParameters typist;
  double startLogLikelihood;
  double endLogLikelihood;
  int iterations;
  // "deg_kb" and "deg_sp" when that estimate stopped on a bound of the
  // search range; "P_hit", "P_moveOn", "P_swap", "P_undouble" or
  // "P_insert" when that estimate is 0 or 1.
  std::vector<std::string> onBounds;
};

// Fits P_hit, deg_kb, P_moveOn and deg_sp from `start` (whose P_miss and
// P_repeat are replaced by 1 - P_hit and 1 - P_moveOn, unless that
// difference is 0 and theirs is not: P_hit = 1 beside P_miss = 1e-17), on
// the start's keyboard. Each iteration takes the expected
// counts of hits and of each key distance, of repeats and of each skip
// length (by the number of states ahead), from a forward-backward pass over
// every pair, and maximises each parameter on them: P_hit and P_moveOn in
// closed form, each deg_ by bisection on its concave expected
// log-likelihood. With errorsOnly the typings equal to the word that the
// conditioning rules out count as data too, each word w weighted by the
// expected number of them, P(w|w) / (1 - P(w|w)) per pair (the expectation
// maximisation of truncated data). Either way the log-likelihood never falls
// from one iteration to the next. Requires every pair possible under
// `start`, a chance below the range of double counting as impossible;
// otherwise the start's log-likelihood is -infinity and nothing is fitted.
// On a physical layout deg_kb comes from the expected count of each
// (wanted, typed) pair of letters (its distances being real numbers). When
// the start's P_swap is above 0, P_swap is fitted as the expected share of
// swaps among the moves into a letter with a next letter (closed form); a
// start without swaps keeps P_swap at 0, as expectation maximisation never
// leaves a probability of 0. With settings.fitUndouble and the start's
// P_undouble above 0, P_undouble is fitted as the expected share of dropped doubles among the
// plain moves that may drop one (dropsDouble), a move that dropped a double
// counting as the move into the dropped letter; otherwise it stays 0.
FitResult fitParameters(const TypistParameters& start, const std::vector<TypingPair>& pairs,
                        const FitSettings& settings);

// The smoothing weights that fitLearnedKeys tries, smallest first.
constexpr double learnedKeySmoothings[] = {1, 3, 10, 30, 100, 300, 1000};

// What fitLearnedKeys chose: the smoothing weight, and the held-out
// log-likelihood per held-out pair of each weight tried (in the order of
// learnedKeySmoothings).
struct KeySmoothingChoice {
  double smoothing = 0.0;
  std::vector<double> heldOutLogLikelihoods;
  int heldOutPairs = 0;
};

// Learns the keyboard's rows (FitSettings::learnKeys) with a smoothing
// weight chosen on a held-out part of `pairs`: every fifth pair (the 5th,
// 10th, ... in their order) is held out, the parameters are fitted on the
// rest (first as fitParameters does, then the rows from that fit at each
// weight of learnedKeySmoothings), and the weight whose fit gives the held-
// out pairs the highest log-likelihood (errorsOnly as `settings` says) is
// kept; then the same two fits on every pair with that weight. With fewer
// than 5 pairs nothing is held out and the weight is the largest. The fits
// that do not wait for each other's results (the two first fits, then the
// fits at each weight) go through settings.runTogether.
// REQUIRES: every pair possible under `start`.
FitResult fitLearnedKeys(const TypistParameters& start, const std::vector<TypingPair>& pairs,
                         const FitSettings& settings, KeySmoothingChoice* choice);

}  // namespace typosim

#endif  // TYPOSIM_MODELS_PARAMETER_FITTING_H_
