// The check that a lexicon holds everything the corrector reads it by: a
// lexicon read in place from bytes it did not build is searched only once
// this finds no fault, so that no search reads outside its arrays.
#ifndef TYPOSIM_MODELS_LEXICON_CHECK_H_
#define TYPOSIM_MODELS_LEXICON_CHECK_H_

#include <string>

#include "models/lexicon.h"

namespace typosim {

// The first way `lexicon` breaks the form buildLexicon gives it, in a few
// words ("tree 3: node 17 with children out of place"); "" when it has
// none. Its words are 1 to maxWordLength letters a-z, each followed by NUL,
// filling its text one after another where their kept starts say,
// distinct and ascending, their priors finite; each tree's nodes are laid
// level by level, every node's children contiguous and right after those
// of the node before, one for each edge of its class, the root's class
// the last, at position 0; the classes' edges, letter sets and priors are
// inside their arrays; every leaf is at the last level and names a word of
// the tree's length. Reads every element once: linear in the lexicon's size.
std::string lexiconFault(const Lexicon& lexicon);

}  // namespace typosim

#endif  // TYPOSIM_MODELS_LEXICON_CHECK_H_
