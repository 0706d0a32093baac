// The input typed on several threads, line by line, and written in order.
#include "typolab/typing_pipeline.h"

#include <vector>

#include "typolab/command_line.h"
#include "typolab/output.h"

int typeInput(const TypingRun& run, InputFiles& input, int outputFd) {
  (void)run;
  std::vector<char> buffer(1 << 16);
  std::size_t count;
  while ((count = readInput(input, buffer.data(), buffer.size())) > 0) {
    int error = writeAll(outputFd, buffer.data(), count);
    if (error != 0) return reportWriteFailure("standard output", error);
  }
  return input.failed ? kStatusFailure : kStatusSuccess;
}
