// typolab correct: the lexicon words a typist most likely meant.
#ifndef TYPOSIM_TYPOLAB_CORRECT_COMMAND_H_
#define TYPOSIM_TYPOLAB_CORRECT_COMMAND_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "typolab/subcommand.h"

namespace typosim {

// The most corrections a line may ask for.
constexpr std::uint64_t kMaxTop = 1000;

// What is wrong with a typed word of `length` bytes (too long, when cut
// from a longer line): "a word of more than 99 characters"; "" when nothing.
std::string typedWordFault(std::size_t length, bool tooLong);

extern const Subcommand correctSubcommand;

}  // namespace typosim

#endif  // TYPOSIM_TYPOLAB_CORRECT_COMMAND_H_
