// How many threads a subcommand that works on several runs on: the bounds of
// its --threads option and the number it takes without one.
#ifndef TYPOSIM_TYPOLAB_THREAD_COUNT_H_
#define TYPOSIM_TYPOLAB_THREAD_COUNT_H_

#include <cstdint>

namespace typosim {

// The most working threads a run starts.
constexpr std::uint64_t kMaxThreads = 64;

// The number of cores, 1 when it cannot be known, at most kMaxThreads.
int defaultThreadCount();

}  // namespace typosim

#endif  // TYPOSIM_TYPOLAB_THREAD_COUNT_H_
