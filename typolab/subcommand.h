// A subcommand of typolab as one descriptor (its name, summary, help, own
// options and work), and the run steps every subcommand shares: read the
// command line, report a usage error, show --help, load the parameters,
// work.
#ifndef TYPOSIM_TYPOLAB_SUBCOMMAND_H_
#define TYPOSIM_TYPOLAB_SUBCOMMAND_H_

#include <memory>
#include <string>
#include <vector>

#include "models/typist_parameters.h"
#include "typolab/command_line.h"

namespace typosim {

// The options that several subcommands take, read once by the run steps.
struct SharedOptions {
  std::string parametersPath;      // --parameters; empty for the defaults
  int threads = 1;                 // --threads, or the number of cores
  std::vector<std::string> files;  // the operands, in order
};

// One run of a subcommand: its own options, read as they come, and its work.
class SubcommandRun {
 public:
  virtual ~SubcommandRun() = default;

  // Takes one of the subcommand's own options at the cursor: returns whether
  // it knew the option (consuming it), with *fault set when its value is
  // wrong.
  virtual bool takeOption(ArgumentCursor& cursor, std::string* fault) = 0;

  // What is wrong with the options taken together, once all are read
  // without --help; an empty string when nothing is.
  virtual std::string optionsFault() const { return ""; }

  // The work under settled options and loaded parameters; returns the exit
  // status.
  virtual int work(const SharedOptions& shared, const TypistParameters& parameters) = 0;
};

struct Subcommand {
  const char* name;      // as typed after "typolab"
  const char* summary;   // its line in 'typolab --help'
  const char* help;      // the text of 'typolab NAME --help'
  bool takesThreads;     // whether --threads is among its options
  bool takesParameters;  // whether --parameters is among its options
  std::unique_ptr<SubcommandRun> (*startRun)();
};

// Runs `subcommand` with its arguments argv[1] to argv[argc - 1] (argv[0] is
// its name) through the shared run steps. Returns the program's exit status.
int runSubcommand(const Subcommand& subcommand, int argc, char* argv[]);

}  // namespace typosim

#endif  // TYPOSIM_TYPOLAB_SUBCOMMAND_H_
