// The run steps every subcommand of typolab shares.
#include "typolab/subcommand.h"

#include <cstdint>

#include "typolab/exit_status.h"
#include "typolab/output.h"
#include "typolab/parameters_file.h"
#include "typolab/thread_count.h"

namespace typosim {

namespace {

// What the command line gives beside the subcommand's own options.
struct SharedCommandLine {
  SharedOptions options;
  std::uint64_t threads = 0;  // 0: the number of cores
  bool help = false;
};

// Takes an option that `subcommand` shares with others (see OptionTaker).
bool takeSharedOption(const Subcommand& subcommand, ArgumentCursor& cursor, SharedCommandLine* line,
                      std::string* fault) {
  return (subcommand.takesParameters &&
          takeTextOption(cursor, "--parameters", &line->options.parametersPath, fault)) ||
         (subcommand.takesThreads &&
          takeNumberOption(cursor, "--threads", 1, kMaxThreads, &line->threads, fault));
}

}  // namespace

int runSubcommand(const Subcommand& subcommand, int argc, char* argv[]) {
  std::unique_ptr<SubcommandRun> run = subcommand.startRun();
  SharedCommandLine line;
  std::string fault = readCommandLine(
      argc, argv,
      [&](ArgumentCursor& cursor, std::string* optionFault) {
        return takeSharedOption(subcommand, cursor, &line, optionFault) ||
               run->takeOption(cursor, optionFault);
      },
      &line.help, &line.options.files);
  if (fault.empty() && !line.help) fault = run->optionsFault();
  if (!fault.empty()) return reportUsageError(subcommand.name, fault);
  if (line.help) return writeStandardOutputText(subcommand.help);
  TypistParameters parameters;
  if (!loadParameters(line.options.parametersPath, &parameters)) return kStatusUsage;
  line.options.threads = line.threads != 0 ? static_cast<int>(line.threads) : defaultThreadCount();
  return run->work(line.options, parameters);
}

}  // namespace typosim
