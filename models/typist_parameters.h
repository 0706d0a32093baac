// The parameters of the batch paths (sampling, the noisy channel, fitting
// and correcting): the six of the interactive program's record, the chance
// of swapping two adjacent letters, and the keyboard typed on.
#ifndef TYPOSIM_MODELS_TYPIST_PARAMETERS_H_
#define TYPOSIM_MODELS_TYPIST_PARAMETERS_H_

#include "models/keyboard_layout.h"
#include "models/parameters.h"

// The defaults (the ring, no swaps) are exactly the interactive program's
// model under `model`.
struct TypistParameters {
  ModelParameters model = defaultModelParameters;
  // The share of each move into a letter state that has a next letter which
  // types the next letter first and then this one, landing on the next
  // (see splitSwapMoves). 0 to 1.
  double P_swap = 0.0;
  KeyboardLayoutChoice keyboard;
};

// `model` on the ring without swaps.
inline TypistParameters typistOnRing(const ModelParameters& model) {
  TypistParameters typist;
  typist.model = model;
  return typist;
}

#endif  // TYPOSIM_MODELS_TYPIST_PARAMETERS_H_
