// Bounds on the endings of a letter tree's words, one pass over its ending
// classes per typed word: after it, bounding a branch costs one sum over
// the typed characters (docs/corrector.md draws an example).
#ifndef TYPOSIM_MODELS_ENDING_BOUNDS_H_
#define TYPOSIM_MODELS_ENDING_BOUNDS_H_

#include <vector>

#include "models/chain_lengths.h"
#include "models/letter_sets.h"
#include "models/lexicon.h"

namespace typosim {

// Fills (*ahead)[c * length + i], for each ending class c of `tree`, whose
// endings start at position p, with a bound on the sum over the states
// j >= p of r^(j - p) times the chance that the chain, having moved into j
// before character i, types characters i to the end with one of the
// class's endings (r the chain's skip ratio). Grows `ahead` as needed and
// never shrinks it. REQUIRES: chain.skipRatio >= 0; `chain` and `typing`
// for tree.length letters and typing.length characters.
void boundEndingClasses(const ChainBounds& chain, const ScaledTyping& typing,
                        const LexiconTree& tree, std::vector<double>* ahead);

}  // namespace typosim

#endif  // TYPOSIM_MODELS_ENDING_BOUNDS_H_
