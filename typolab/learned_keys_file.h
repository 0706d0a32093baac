// Learned-keys files: the 26 rows of a keyboard learned from typings, one
// row a line, "letter p_a p_b ... p_z".
#ifndef TYPOSIM_TYPOLAB_LEARNED_KEYS_FILE_H_
#define TYPOSIM_TYPOLAB_LEARNED_KEYS_FILE_H_

#include <string>

#include "models/keyboard_layout.h"

namespace typosim {

// How far a row's sum may lie from 1 and still be read as a distribution.
constexpr double learnedRowSumTolerance = 1e-9;

// Reads a learned-keys file: one row a line, a letter a to z (either case)
// then 26 decimal numbers from 0 to 1, the chances that the letter types a
// to z, summing to 1 within learnedRowSumTolerance; '#' starts a comment to
// the end of the line, blank lines are ignored. Every letter has exactly one
// row. On success fills `learned->rows` (the numbers as read: a file that
// learnedKeysFileText wrote reads back bit for bit) and returns true;
// otherwise sets `error` to "FILE:LINE: what is wrong" (or "FILE: what is
// wrong" for the whole file) and returns false. Bounded as field_lines.h
// says.
bool readLearnedKeysFile(const std::string& path, LearnedKeys* learned, std::string* error);

// The rows in the file's format, 17 significant digits, after a comment
// line that says what they are.
std::string learnedKeysFileText(const LearnedKeys& learned);

}  // namespace typosim

#endif  // TYPOSIM_TYPOLAB_LEARNED_KEYS_FILE_H_
