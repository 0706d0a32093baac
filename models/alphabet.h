// The letters of the keyboard, in the order of its ring and of every
// keyboard table's entries.
#ifndef TYPOSIM_MODELS_ALPHABET_H_
#define TYPOSIM_MODELS_ALPHABET_H_

namespace typosim {

constexpr int alphabetSize = 26;

// alphabet[p] is the letter 'a' + p, key p of the ring; a NUL ends it.
constexpr char alphabet[alphabetSize + 1] = "abcdefghijklmnopqrstuvwxyz";

// The key of the lower-case letter `c` ('a' + p gives p), or -1 for any
// other byte.
constexpr int letterKey(char c) { return (c >= 'a' && c <= 'z') ? c - 'a' : -1; }

// Whether `c` is one of the lower-case letters a-z.
constexpr bool isLowerLetter(char c) { return letterKey(c) >= 0; }

}  // namespace typosim

#endif  // TYPOSIM_MODELS_ALPHABET_H_
