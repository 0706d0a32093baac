// The input typed on several threads, line by line, and written in its own
// order: the same bytes whatever the number of threads.
#ifndef TYPOSIM_TYPOLAB_TYPING_PIPELINE_H_
#define TYPOSIM_TYPOLAB_TYPING_PIPELINE_H_

#include <cstddef>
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
  // Writes copies firstCopy to firstCopy + copies - 1 of each line.
  std::uint64_t firstCopy = 1;
  int copies = 1;
  int threads = 1;
  // The number of the input's first line in the trace and in messages.
  std::uint64_t firstLine = 1;
};

// Where the bytes to type come from: the files of `files` when it is not
// null, else the `size` bytes at `bytes`.
struct TypingSource {
  InputFiles* files = nullptr;
  const char* bytes = nullptr;
  std::size_t size = 0;
};

// Where typed bytes (or the trace) go: appended to `bytes` when it is not
// null, else written to `fd` (none when -1), named `name` in messages.
struct TypingDestination {
  std::string* bytes = nullptr;
  int fd = -1;
  std::string name;
};

// Types everything `source` gives to `output`, and the trace of every typed
// word to `trace`. Returns the exit status: 0, or 1 after a failure. A
// failure to read a file or to write to a descriptor is reported on standard
// error as it happens; a line that cannot be typed (not a JSON object under
// --json-key, too long for --copies, --field or --json-key) stops the run
// after the lines before it, its reason in *fault.
int typeInput(const TypingRun& run, TypingSource& source, const TypingDestination& output,
              const TypingDestination& trace, std::string* fault);

// Types the `size` bytes at `bytes` as one input into *typed (and the trace
// into *trace unless it is null), as typeInput does. Returns 0, or 1 with
// the reason in *fault.
int typeBytes(const TypingRun& run, const char* bytes, std::size_t size, std::string* typed,
              std::string* trace, std::string* fault);

}  // namespace typosim

#endif  // TYPOSIM_TYPOLAB_TYPING_PIPELINE_H_
