// The input typed on several threads, line by line, and written in its own
// order: the same bytes whatever the number of threads.
#ifndef TYPOSIM_TYPOLAB_TYPING_PIPELINE_H_
#define TYPOSIM_TYPOLAB_TYPING_PIPELINE_H_

#include <cstdint>
#include <string>

#include "typolab/input_files.h"
#include "typolab/line_typing.h"

namespace typosim {

// What one run of `typolab type` types with.
struct TypingRun {
  TypingRules rules;
  std::uint64_t seed = 0;
  // When above 0, only this tab-separated field of each line is typed.
  std::uint64_t field = 0;
  // When given, only the string value of this key of each line's JSON
  // object is typed.
  bool jsonKeyGiven = false;
  std::string jsonKey;
  int copies = 1;
  int threads = 1;
  int traceFd = -1;  // the trace file, or -1 for none
  std::string traceName;
};

// Types everything `input` gives to `outputFd` (and the trace). Returns the
// exit status: 0, or 1 after an input or output failure, reported.
int typeInput(const TypingRun& run, InputFiles& input, int outputFd);

}  // namespace typosim

#endif  // TYPOSIM_TYPOLAB_TYPING_PIPELINE_H_
