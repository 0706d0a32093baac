// typolab: batch work on the typing model, one subcommand per use.
#include <cstdio>
#include <cstring>
#include <string>

#include "models/message_text.h"
#include "typolab/command_line.h"
#include "typolab/correct_command.h"
#include "typolab/fit_command.h"
#include "typolab/output.h"
#include "typolab/score_command.h"
#include "typolab/type_command.h"
#include "typolab/version.h"

namespace {

struct Subcommand {
  const char* name;
  int (*run)(int argc, char* argv[]);
  const char* summary;
};

const Subcommand subcommands[] = {
    {"type", runTypeCommand, "type text through the model, word by word"},
    {"score", runScoreCommand, "how likely the model finds each typing of a word"},
    {"fit", runFitCommand, "the parameters that best explain typed pairs"},
    {"correct", runCorrectCommand, "the lexicon words a typing most likely meant"},
};

std::string helpText() {
  std::string text =
      "Usage: typolab COMMAND [OPTION]... [FILE]...\n"
      "Batch work on the typing model of typosim.\n\nCommands:\n";
  for (const Subcommand& subcommand : subcommands) {
    char line[128];
    std::snprintf(line, sizeof line, "  %-10s %s\n", subcommand.name, subcommand.summary);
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

int main(int argc, char* argv[]) {
  if (argc < 2) {
    std::fprintf(stderr, "%s: missing command\nTry 'typolab --help'.\n", programName);
    return kStatusUsage;
  }
  if (std::strcmp(argv[1], "--help") == 0) {
    return writeStandardOutputText(helpText());
  }
  if (std::strcmp(argv[1], "--version") == 0) {
    return writeStandardOutputText(std::string("typolab ") + typolabVersion + "\n");
  }
  for (const Subcommand& subcommand : subcommands) {
    if (std::strcmp(argv[1], subcommand.name) == 0) return subcommand.run(argc - 1, argv + 1);
  }
  std::fprintf(stderr, "%s: unknown command %s\nTry 'typolab --help'.\n", programName,
               quotedForMessage(argv[1]).c_str());
  return kStatusUsage;
}
