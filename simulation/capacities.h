// The capacities of the simulation's text buffers, each with its one home:
// a size is what a buffer is declared with, a capacity is what is handed to
// the function that fills it, and each is derived from the other here.
#ifndef TYPOSIM_SIMULATION_CAPACITIES_H_
#define TYPOSIM_SIMULATION_CAPACITIES_H_

#include "models/word_limit.h"

namespace typosim {

// An article word is cut to maxWordLength letters, and a typed word stops at
// it.

// The capacity of one word's buffer, its NUL included: handed to typeOneWord
// as sizeOfOutput by every command, and the size of the buffers that take
// one word.
constexpr int wordCapacity = maxWordLength + 1;

// The buffer the article's words are read into, and the capacity handed to
// readVocabulary, one less: the words and their NULs fill at most
// articleReadCapacity - 1 (19,998) characters.
constexpr int articleBufferSize = 20000;
constexpr int articleReadCapacity = articleBufferSize - 1;

}  // namespace typosim

#endif  // TYPOSIM_SIMULATION_CAPACITIES_H_
