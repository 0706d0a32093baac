// The bytes that typolab types: the ASCII letters 'a' to 'z' and 'A' to 'Z'.
#ifndef TYPOSIM_TYPOLAB_ASCII_LETTERS_H_
#define TYPOSIM_TYPOLAB_ASCII_LETTERS_H_

namespace typosim {

// Whether `c` is an ASCII letter of either case.
inline bool isAsciiLetter(unsigned char c) {
  return static_cast<unsigned char>((c | 0x20) - 'a') < 26;
}

}  // namespace typosim

#endif  // TYPOSIM_TYPOLAB_ASCII_LETTERS_H_
