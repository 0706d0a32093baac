// The lexicon index: a lexicon's arrays laid out in one block of bytes
// that typolab correct reads in place, and the reading that refuses a
// block it cannot trust. The layout is in docs/formats.md.
#ifndef TYPOSIM_TYPOLAB_LEXICON_INDEX_H_
#define TYPOSIM_TYPOLAB_LEXICON_INDEX_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "models/lexicon.h"

namespace typosim {

// The first bytes of every lexicon index; no word list starts with them.
constexpr char kLexiconIndexMagic[8] = {'\x89', 'T', 'L', 'X', '\r', '\n', '\x1a', '\n'};
constexpr std::uint32_t kLexiconIndexVersion = 3;

// The index's checksum of `size` bytes (a multiple of 8), as formats.md
// gives it.
std::uint64_t lexiconIndexChecksum(const unsigned char* bytes, std::size_t size);

// Whether the `size` bytes at `bytes` start with kLexiconIndexMagic.
bool startsAsLexiconIndex(const unsigned char* bytes, std::size_t size);

// The index of `lexicon`: its words (each once, in order) and their
// priors, then each tree's arrays, behind a header with their offsets and
// sizes and a checksum. Throws std::bad_alloc when memory runs out.
// REQUIRES: lexicon built by buildLexicon, with words.
std::vector<std::uint64_t> lexiconIndexBytes(const Lexicon& lexicon);

// Points the arrays of *lexicon into the index at `bytes`, `size` bytes
// aligned to 8, which must outlive it (the caller sets lexicon->storage).
// False, with *fault saying what is wrong ("not a lexicon index", "a
// truncated lexicon index (...)", "a damaged lexicon index (...)", a
// version or byte order it cannot read), when the bytes are not an index
// whose every offset, size, checksum and structure holds; the lexicon is
// then left empty. Reads no byte outside the `size`. Throws std::bad_alloc
// when memory runs out.
bool viewLexiconIndex(const unsigned char* bytes, std::size_t size, Lexicon* lexicon,
                      std::string* fault);

}  // namespace typosim

#endif  // TYPOSIM_TYPOLAB_LEXICON_INDEX_H_
