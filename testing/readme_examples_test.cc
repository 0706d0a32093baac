// The README's examples run as written: every fenced block of `$ ` lines is
// a table of commands and the exact output each prints, run in order in a
// fresh copy of the repository's data files with the built programs in
// build/ and on PATH; a block of the typosim session is what the program
// prints for its keys.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "testing/filter_run.h"
#include "testing/program_driver.h"
#include "testing/temp_folder.h"

namespace typosim {
namespace {

const std::string kSourceFolder = TYPOSIM_SOURCE_FOLDER;

// One `$ ` line of a block: the command, and the output (standard output and
// standard error as a terminal shows them) shown below it up to the next one.
struct Step {
  std::string command;
  std::string output;
};

// The lines between each pair of ``` fences of `text`, a block a string.
std::vector<std::string> fencedBlocks(const std::string& text) {
  std::vector<std::string> blocks;
  std::string::size_type at = 0;
  while ((at = text.find("```\n", at)) != std::string::npos) {
    std::string::size_type start = at + 4;
    std::string::size_type end = text.find("\n```\n", start - 1);
    if (end == std::string::npos) break;
    blocks.push_back(text.substr(start, end + 1 - start));
    at = end + 5;
  }
  return blocks;
}

// The steps of a block whose first line is a `$ ` command; none otherwise.
std::vector<Step> stepsOf(const std::string& block) {
  std::vector<Step> steps;
  if (block.compare(0, 2, "$ ") != 0) return steps;
  std::string::size_type at = 0;
  while (at < block.size()) {
    std::string::size_type end = block.find('\n', at);
    std::string line = block.substr(at, end - at + 1);
    if (line.compare(0, 2, "$ ") == 0) {
      steps.push_back({line.substr(2, line.size() - 3), ""});
    } else {
      steps.back().output += line;
    }
    at = end + 1;
  }
  return steps;
}

// A folder with a fresh copy of sample/ and layouts/, and build/ holding the
// built programs.
class ReadmeFolder {
 public:
  ReadmeFolder() {
    std::string script = "set -e; cd '" + folder_.path() + "'; cp -R '" + kSourceFolder +
                         "/sample' '" + kSourceFolder + "/layouts' .; mkdir build; ln -s '" +
                         TYPOLAB_BINARY + "' '" + TYPOSIM_BINARY + "' build/";
    FilterResult result = runFilterOn("/bin/bash", {"-c", script}, "");
    EXPECT_TRUE(result.exited && result.status == 0) << result.describe();
  }

  // Runs `command` with bash in the folder, its standard error on its
  // standard output, as a terminal shows both.
  FilterResult run(const std::string& command) const {
    std::string script = "cd '" + folder_.path() +
                         "' || exit 99\nexport PATH=\"$PWD/build:$PATH\"\n" + "exec 2>&1\n" +
                         command + "\n";
    return runFilterOn("/bin/bash", {"-c", script}, "", 120000);
  }

 private:
  TempFolder folder_;
};

std::string readme() { return readFile(kSourceFolder + "/README.md"); }

TEST(ReadmeExamplesTest, EveryCommandBlockPrintsWhatItShows) {
  int blocks = 0;
  bool quickStartRun = false;
  for (const std::string& block : fencedBlocks(readme())) {
    std::vector<Step> steps = stepsOf(block);
    if (steps.empty()) continue;
    ++blocks;
    ReadmeFolder folder;
    for (const Step& step : steps) {
      SCOPED_TRACE(step.command);
      FilterResult result = folder.run(step.command);
      ASSERT_TRUE(result.exited) << result.describe();
      EXPECT_EQ(0, result.status) << result.describe();
      EXPECT_EQ(step.output, result.output);
      quickStartRun = quickStartRun || step.command.find("typolab fit") != std::string::npos;
    }
  }
  EXPECT_LE(1, blocks) << "the README shows no command block";
  EXPECT_TRUE(quickStartRun) << "the README's quick start, which fits pairs, was not found";
}

// The blocks of the typosim session that show all the program prints on a
// terminal for the keys and replies given, menu left out: each is the
// program's output word for word.
TEST(ReadmeExamplesTest, TyposimSessionBlocksAreWhatTheProgramPrints) {
  struct Case {
    std::string firstLine;                                  // the block's first line
    std::vector<std::pair<std::string, std::string>> keys;  // what to wait for, then send
  };
  const std::vector<Case> cases = {{"Your choice is: x\n",
                                    {{"Your choice is: ", "x"},
                                     {"P_moveOn = ", "0.7\n"},
                                     {"(y or n)", "n"},
                                     {"Press any key to continue.", " "},
                                     {"Your choice is: ", "q"}}}};
  std::vector<std::string> blocks = fencedBlocks(readme());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.firstLine);
    std::string shown;
    for (const std::string& block : blocks) {
      if (block.compare(0, c.firstLine.size(), c.firstLine) == 0) shown = block;
    }
    ASSERT_NE("", shown) << "no README block starts with " << c.firstLine;
    TempFolder folder;
    program_driver::PtySession session(TYPOSIM_BINARY, folder.path());
    ASSERT_TRUE(session.started()) << session.output();
    for (const auto& key : c.keys) {
      ASSERT_TRUE(session.waitFor(key.first)) << session.output();
      // A reply (ending in a newline) is typed once the terminal echoes
      // lines, a key once it reads keys, as a person sees them echoed.
      bool reply = key.second.back() == '\n';
      ASSERT_TRUE(
          session.waitForSettings(reply ? program_driver::inLineMode : program_driver::inKeyMode))
          << session.output();
      ASSERT_TRUE(session.send(key.second)) << session.output();
    }
    program_driver::RunResult result = session.waitExit();
    ASSERT_TRUE(result.exited && result.exitStatus == 0) << session.output();
    std::string output;
    for (char ch : session.output()) {
      if (ch != '\r') output += ch;
    }
    EXPECT_NE(std::string::npos, output.find(shown)) << output;
  }
}

}  // namespace
}  // namespace typosim
