// Typing one word through both models, as a hidden Markov chain.
#ifndef TYPOSIM_SIMULATION_WORD_TYPING_H_
#define TYPOSIM_SIMULATION_WORD_TYPING_H_

#include "models/typist_draws.h"

namespace typosim {

// Types `word` into `output` (at most sizeOfOutput - 1 characters and a NUL;
// sizeOfOutput >= 2; every command hands over wordCapacity) with the draws
// of `draws`, its warnings among the lines printed: draws the first
// state, then per step types the state's letter through the keyboard model
// and draws the next state, until the final state or a full buffer. Prints
// "'c' pressed, " per step and, with `traceOn`, the current and next state
// of the step. An empty word types nothing and prints nothing.
void typeOneWord(DrawState& draws, const char* word, char* output, bool traceOn, int sizeOfOutput);

}  // namespace typosim

#endif  // TYPOSIM_SIMULATION_WORD_TYPING_H_
