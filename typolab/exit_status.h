// The statuses every subcommand of typolab ends with.
#ifndef TYPOSIM_TYPOLAB_EXIT_STATUS_H_
#define TYPOSIM_TYPOLAB_EXIT_STATUS_H_

namespace typosim {

// Success; an input or output that failed; a command line or parameters
// file that is wrong.
constexpr int kStatusSuccess = 0;
constexpr int kStatusFailure = 1;
constexpr int kStatusUsage = 2;

}  // namespace typosim

#endif  // TYPOSIM_TYPOLAB_EXIT_STATUS_H_
