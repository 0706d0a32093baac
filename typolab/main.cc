// typolab: batch work on the typing model, one subcommand per use.
#include <cstdio>
#include <cstring>
#include <string>

#include "console/descriptor_io.h"
#include "models/message_text.h"
#include "typolab/command_line.h"
#include "typolab/correct_command.h"
#include "typolab/exit_status.h"
#include "typolab/fit_command.h"
#include "typolab/index_command.h"
#include "typolab/output.h"
#include "typolab/score_command.h"
#include "typolab/subcommand.h"
#include "typolab/type_command.h"
#include "typolab/version.h"

namespace typosim {

namespace {

// The subcommands, in the order 'typolab --help' lists them.
const Subcommand* const subcommands[] = {&typeSubcommand, &scoreSubcommand, &fitSubcommand,
                                         &correctSubcommand, &indexSubcommand};

std::string helpText() {
  std::string text =
      "Usage: typolab COMMAND [OPTION]... [FILE]...\n"
      "Batch work on the typing model of typosim.\n\nCommands:\n";
  for (const Subcommand* subcommand : subcommands) {
    char line[128];
    std::snprintf(line, sizeof line, "  %-10s %s\n", subcommand->name, subcommand->summary);
    text += line;
  }
  return text +
         "\n'typolab COMMAND --help' tells more of each. Options may stand before or\n"
         "after the files; after '--' every argument is a file.\n"
         "  --help     show this help and exit\n"
         "  --version  show the version and exit\n\n"
         "Exit status: 0 on success, 1 when an input or output failed, 2 for a\n"
         "wrong command line or parameters file.\n";
}

}  // namespace

}  // namespace typosim

int main(int argc, char* argv[]) {
  using namespace typosim;
  // A closed standard stream stays closed to the run: its reads and writes
  // fail as they would, and no file opened later (a trace, a lexicon, an
  // input) can take its place and receive its data or messages.
  occupyClosedDescriptors(ClosedDescriptor::failing);
  if (argc < 2) {
    printUsageError("missing command", programName);
    return kStatusUsage;
  }
  if (std::strcmp(argv[1], "--help") == 0) {
    return writeStandardOutputText(helpText());
  }
  if (std::strcmp(argv[1], "--version") == 0) {
    return writeStandardOutputText(std::string("typolab ") + typolabVersion + "\n");
  }
  for (const Subcommand* subcommand : subcommands) {
    if (std::strcmp(argv[1], subcommand->name) == 0) {
      return runSubcommand(*subcommand, argc - 1, argv + 1);
    }
  }
  printUsageError("unknown command " + quotedForMessage(argv[1]), programName);
  return kStatusUsage;
}
