// The letters of the keyboard, in the order of its ring and of every
// keyboard table's entries.
#ifndef TYPOSIM_MODELS_ALPHABET_H_
#define TYPOSIM_MODELS_ALPHABET_H_

namespace typosim {

constexpr int alphabetSize = 26;

// alphabet[p] is the letter 'a' + p, key p of the ring; a NUL ends it.
constexpr char alphabet[alphabetSize + 1] = "abcdefghijklmnopqrstuvwxyz";

}  // namespace typosim

#endif  // TYPOSIM_MODELS_ALPHABET_H_
