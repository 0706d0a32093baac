// Runs a command-line filter with its standard streams on files: what it
// wrote to each, how it ended, and its peak memory.
#ifndef TYPOSIM_TESTING_FILTER_RUN_H_
#define TYPOSIM_TESTING_FILTER_RUN_H_

#include <string>
#include <vector>

namespace typosim {

// Where a run's streams come from and go to.
struct FilterStreams {
  std::string inputPath = "/dev/null";  // standard input, read from this file
  std::string outputPath;               // standard output; "" for a temporary file
  bool closeOutput = false;             // start with standard output closed
  bool ignoreSigpipe = false;           // start with SIGPIPE ignored
  long addressSpaceKb = 0;              // when above 0, the limit on its address space
  long stackKb = 0;  // when above 0, the limit on its stack, and so its threads' stack size
};

struct FilterResult {
  std::string output;  // standard output, when it went to a temporary file
  std::string errors;  // standard error
  bool timedOut = false;
  bool exited = false;  // ended through exit(); status is valid
  int status = -1;
  int signal = 0;  // the signal that ended it, 0 if none
  long maxResidentKb = 0;
  std::string describe() const;  // how it ended and what it wrote, for failures
};

// Runs `program` with `args` and the streams of `streams`; kills it after
// `timeoutMs` milliseconds.
FilterResult runFilter(const std::string& program, const std::vector<std::string>& args,
                       const FilterStreams& streams = FilterStreams(), int timeoutMs = 60000);

// runFilter with `input` as standard input (through a temporary file).
FilterResult runFilterOn(const std::string& program, const std::vector<std::string>& args,
                         const std::string& input, int timeoutMs = 60000);

}  // namespace typosim

#endif  // TYPOSIM_TESTING_FILTER_RUN_H_
