// The two models read as a noisy channel: the exact probability that a
// typist who wants a word types a given string, and the cognitive states that
// most likely produced it.
#ifndef TYPOSIM_MODELS_TYPING_PROBABILITY_H_
#define TYPOSIM_MODELS_TYPING_PROBABILITY_H_

#include <vector>

// Which numbers stand for the entries of the models' tables.
enum class TableFlavour {
  // The probabilities as the spelling and keyboard models state them.
  kModel,
  // The chance that the sampler draws each entry (realisedPrTable): what the
  // frequencies of typed words converge to. Every table is then a true
  // distribution, whatever the characters and parameters.
  kRealised,
};

// The probability that a typist who wants `word` types exactly `typed`
// under the current parameters, summed over every path of cognitive states:
// a first state from the initial table, then for each typed character a key
// from the keyboard table of the state's character and a next state from the
// transition table, the move after the last character being the one to the
// final state.
//
// Characters: typing only ever gives 'a' to 'z', so any other character in
// `typed` has probability 0. Each character of `word` is typed with the
// keyboard table of its code after lowerCaseLetter, by the keyboard model's
// rules for any code, as typing does. In the model flavour the table of a
// character outside the alphabet is no distribution (a comma's entries
// exceed 1); in the realised flavour a comma is typed as 'a' for certain at
// the default parameters.
//
// Typing stops after 99 characters; that cut is not part of the model: the
// results here hold at any length, and a typed string over 99 characters
// gets the model's probability although the program never writes one.
//
// The empty word types the empty string for certain; any other word types at
// least one character, so an empty `typed` has probability 0. Parameters
// that put a not-a-number entry in a model table give a result that is not
// a number in the model flavour. A probability below the range of double
// comes out as 0. Costs O(length of typed x (length of word)^2), plus one
// pass over the sampler's 1001 grid points per table in the realised
// flavour; working arrays are sized once per call. Prints nothing.
double probabilityOfTyping(const char* word, const char* typed, TableFlavour flavour);

// One path of cognitive states with the typed string it explains.
struct StatePath {
  // The probability of taking exactly this path, move to the final state
  // included, and typing `typed` along it.
  double probability;
  // states[i] is the letter of the word (by its index) that typed[i] was an
  // attempt at. Empty when no path has a probability above 0.
  std::vector<int> states;
};

// The single most likely path of states for `word` typing `typed`, in the
// tables and with the characters of probabilityOfTyping (a Viterbi pass).
// Among equally likely paths it takes the earliest last state, and from there
// back the earliest state at each step; probabilities within a ratio of
// 1 + 1e-9 count as equal, so that paths which multiply the same factors in
// other orders tie whatever the rounding of their products. When no path is
// above 0 the probability is 0 (or not a number, as probabilityOfTyping's
// would be) and the states are empty; the empty word typing the empty string has
// probability 1 and no states. While no table entry is negative, the
// result's probability is never above probabilityOfTyping's, rounding
// included. Costs and prints as probabilityOfTyping.
StatePath mostLikelyStates(const char* word, const char* typed, TableFlavour flavour);

#endif  // TYPOSIM_MODELS_TYPING_PROBABILITY_H_
