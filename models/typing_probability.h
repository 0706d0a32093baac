// The two models read as a noisy channel: the exact probability that a
// typist who wants a word types a given string, and the cognitive states that
// most likely produced it.
#ifndef TYPOSIM_MODELS_TYPING_PROBABILITY_H_
#define TYPOSIM_MODELS_TYPING_PROBABILITY_H_

#include <string_view>
#include <vector>

#include "models/channel_tables.h"
#include "models/typist_parameters.h"

namespace typosim {

// The probability that a typist who wants `word` types exactly `typed`
// under `parameters` (swaps, inserted keys and keyboard included), summed over every path
// of cognitive states:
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
// comes out as 0: the forward trellis unscaled (models/trellis.h), the sums
// of logProbabilityOfTyping before it scales them. Costs O(length of typed x
// (length of word)^2), plus the word's tables (prepareWord). Prints nothing.
double probabilityOfTyping(const TypistParameters& parameters, const char* word, const char* typed,
                           TableFlavour flavour);

// One path of cognitive states with the typed string it explains.
struct StatePath {
  // The probability of taking exactly this path, move to the final state
  // included, and typing `typed` along it.
  double probability;
  // Its natural logarithm, -infinity for 0. The pass scales its columns, so
  // it is finite wherever the path is possible, however small its
  // probability, while `probability` may underflow to 0.
  double logProbability;
  // states[i] is the letter of the word (by its index) that typed[i] was an
  // attempt at, or insertedKeyState(s) (-1 - s) for a key inserted from
  // letter state s. Empty when no path has a probability above 0.
  std::vector<int> states;
  // The doubles the path dropped, in its order: a plain move from s to u
  // counts as dropping letter u - 1 when the part of its weight that dropped
  // that double (undoubleMoveWeight) is more than the rest, the plain skip
  // over it. `before` is the number of typed characters before the move (0
  // for the first move, states.size() for the move to the final state).
  struct DroppedDouble {
    int before;
    int letter;
  };
  std::vector<DroppedDouble> dropped;
};

// The natural logarithm of probabilityOfTyping for the word that `prepared`
// holds: the forward trellis with each column scaled by an exact power of
// two whenever its sum falls below 2^-256, so the result is finite wherever
// the probability is above 0 (probabilityOfTyping underflows to 0 for long
// typings) and equals the log of probabilityOfTyping to within rounding
// where that is a normal number.
// -infinity when no path types `typed`; not a number where
// probabilityOfTyping is not. Every byte of `typed` counts: a NUL, like any code but a-z, is
// never typed. Costs O(length of typed x (length of word)^2 / 2), no allocation
// for words of up to 64 letters. Prints nothing.
double logProbabilityOfTyping(const TrellisTables& prepared, std::string_view typed);
// The same for a word prepared on the spot.
double logProbabilityOfTyping(const TypistParameters& parameters, const char* word,
                              const char* typed, TableFlavour flavour);

// The probability that a typist who wants the word that `prepared` holds,
// `word` (its letters a-z), types anything but `word` itself: the sum over
// each first departure from it, a key other than the word's next letter,
// the end before its last letter, or a key after it (a swap departs where
// either of its keys does, an inserted key where it is not the word's next
// letter). Each term multiplies entries of the tables and
// sums of a table's other entries, so no digits cancel where the word is
// typed right almost for certain, as they do in 1 - P(word | word). Equals
// that difference for tables whose rows sum to 1 (the model flavour's
// tables of a word of letters). Costs O(n^2 (n + 26)) for n letters.
// Prints nothing.
double probabilityOfOtherTyping(const TrellisTables& prepared, const char* word);

// The single most likely path of states for the word that `prepared` holds
// typing `typed`, in the tables and with the characters of
// probabilityOfTyping (the best-path trellis, models/trellis.h). Among
// equally likely paths it takes the earliest last state, and from there back
// the earliest state at each step; probabilities within a ratio of 1 + 1e-9
// count as equal, so that paths which multiply the same factors in other
// orders tie whatever the rounding of their products. When no path is above
// 0 the probability is 0 (or not a number, as probabilityOfTyping's would
// be) and the states are empty; the empty word typing the empty string has
// probability 1 and no states. While no table entry is negative, the
// result's probability is never above probabilityOfTyping's, rounding
// included. Columns are rescaled as in logProbabilityOfTyping (by their
// largest entry): logProbability is finite wherever the path is possible,
// and probability is the path's probability unscaled (0 when it
// underflows).
//
// When the word's moves may swap, both passes over a prepared word sum (or
// maximise) over swaps too, and a swap shows in the path as a step back by
// one: states j + 1, j for the two letters typed the other way round, after
// which the typist is on state j + 1. When a state may insert a key, they
// sum (maximise) over inserted keys too, and a key inserted from state s
// shows as insertedKeyState(s) (-1 - s). At each character a plain move wins
// ties against the swap, and either against an inserted key. When moves may
// drop doubles (P_undouble), both passes take the word's moves with their
// dropped doubles merged in (a move from s to u that drops u - 1 lands where
// a skip to u does); the path's `dropped` labels them. Prints nothing.
StatePath mostLikelyStates(const TrellisTables& prepared, std::string_view typed);
// The same for a word prepared on the spot under `parameters`.
StatePath mostLikelyStates(const TypistParameters& parameters, const char* word, const char* typed,
                           TableFlavour flavour);

}  // namespace typosim

#endif  // TYPOSIM_MODELS_TYPING_PROBABILITY_H_
