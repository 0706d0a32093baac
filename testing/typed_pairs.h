// Pairs of a wanted word and its typing drawn by the library at known
// parameters, for the tests of the learner.
#ifndef TYPOSIM_TESTING_TYPED_PAIRS_H_
#define TYPOSIM_TESTING_TYPED_PAIRS_H_

#include <cstdint>
#include <string>
#include <vector>

#include "models/parameter_fitting.h"
#include "models/parameters.h"
#include "models/typist_parameters.h"

namespace typosim {

// `count` pairs: the sample article's letter runs, lower-cased, in turn,
// each typed once by the library's silent word typing at `parameters` from
// a generator seeded with `seed` (with the parameters' swaps and keyboard);
// identical pairs merged with their count.
std::vector<TypingPair> typedPairs(const TypistParameters& parameters, int count,
                                   std::uint32_t seed);

// The pairs whose typing differs from the word.
std::vector<TypingPair> errorsOf(const std::vector<TypingPair>& pairs);

// The pairs as the lines "wanted<TAB>typed" that typolab reads, each
// repeated `count` times.
std::string pairLines(const std::vector<TypingPair>& pairs);

// The parameters of a typist; the complements follow.
ModelParameters typist(double P_hit, double deg_kb, double P_moveOn, double deg_sp);

}  // namespace typosim

#endif  // TYPOSIM_TESTING_TYPED_PAIRS_H_
