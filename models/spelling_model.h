// The spelling model: the cognitive states a typist passes through while
// typing a word of n letters (states 0 to n - 1, and n for the final state).
#ifndef TYPOSIM_MODELS_SPELLING_MODEL_H_
#define TYPOSIM_MODELS_SPELLING_MODEL_H_

// Fills entries 0 to n - 1 of `table` with the chance that the first state
// after the initial one is letter j: deg_sp^-(j+1) over the sum of them all.
void getInitialPrTable(double* table, int n);

// Fills entries 0 to size - 1 of `table` with the chance of each next state
// from `currentState`: 0 for earlier states, P_repeat for itself, and P_moveOn
// shared among the later states (the final one included) in proportion to
// deg_sp^-k, k states ahead.
void getTransitionPrTable(double* table, int size, int currentState);

#endif  // TYPOSIM_MODELS_SPELLING_MODEL_H_
