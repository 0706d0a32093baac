// Typed words whose best corrections tie or nearly tie when skipping ahead
// costs next to nothing (deg_sp = 0.001): words that share an ending score
// the same or a few units in the last place apart. The first case is the
// one the fault was reported with; each other lexicon was shrunk from a run
// of 1,500 typed words (typolab type at the defaults, seed 5) against 30,000
// words a-z of wamerican with a uniform prior to the few words that still
// showed a wrong top 5, a filler word that no typing here favours taking
// the count of the words left out, so that the priors stayed as they were.
#ifndef TYPOSIM_TESTING_NEAR_TIES_H_
#define TYPOSIM_TESTING_NEAR_TIES_H_

#include <string>
#include <utility>
#include <vector>

#include "models/parameters.h"

namespace typosim {

struct NearTie {
  const char* typed;
  const char* words;   // each counted once, separated by spaces
  double fillerCount;  // the count of the filler word
};

// The parameters of every case: the defaults with deg_sp = 0.001.
ModelParameters nearTieParameters();

const std::vector<NearTie>& nearTies();

// The lexicon of `tie`: its words and the filler, with their counts.
std::vector<std::pair<std::string, double>> countedWords(const NearTie& tie);

// The same as 'word<TAB>count' lines, as typolab correct --counts reads it.
std::string countedLexiconText(const NearTie& tie);

}  // namespace typosim

#endif  // TYPOSIM_TESTING_NEAR_TIES_H_
