// The longest word, in letters: the longest word any command types, that a
// lexicon keeps and that a pair line holds; the kept spelling tables reach
// it.
#ifndef TYPOSIM_MODELS_WORD_LIMIT_H_
#define TYPOSIM_MODELS_WORD_LIMIT_H_

constexpr int maxWordLength = 99;

#endif  // TYPOSIM_MODELS_WORD_LIMIT_H_
