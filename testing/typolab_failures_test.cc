// typolab when its streams and files fail: a full disk, a closed output, a
// closed pipe with SIGPIPE taken or ignored, a missing input file, an
// unwritable trace, an endless input behind a failed output.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "testing/filter_run.h"
#include "testing/temp_folder.h"

namespace typosim {

namespace {

const std::string typolab = TYPOLAB_BINARY;

std::string manyLines() {
  std::string text;
  for (int i = 0; i < 200000; ++i) text += "some words to type on line " + std::to_string(i) + "\n";
  return text;
}

TEST(TypolabFailuresTest, OutputFailuresEndWithStatusOne) {
  TempFolder folder("typolab-failures");
  writeFile(folder.file("in"), manyLines());
  FilterStreams full;
  full.inputPath = folder.file("in");
  full.outputPath = "/dev/full";
  FilterResult result = runFilter(typolab, {"type", "--seed", "1"}, full);
  EXPECT_TRUE(result.exited && result.status == 1) << result.describe();
  EXPECT_EQ("typolab: write error on standard output: No space left on device\n", result.errors);

  FilterStreams closed;
  closed.inputPath = folder.file("in");
  closed.closeOutput = true;
  result = runFilter(typolab, {"type", "--seed", "1"}, closed);
  EXPECT_TRUE(result.exited && result.status == 1) << result.describe();
  EXPECT_EQ("typolab: write error on standard output: Bad file descriptor\n", result.errors);

  FilterStreams trace;
  trace.inputPath = folder.file("in");
  result = runFilter(typolab, {"type", "--seed", "1", "--trace", "/dev/full"}, trace);
  EXPECT_TRUE(result.exited && result.status == 1) << result.describe();
  EXPECT_EQ("typolab: write error on /dev/full: No space left on device\n", result.errors);

  result = runFilter(typolab, {"type", "--seed", "1", "--trace", folder.file("no/such")}, trace);
  EXPECT_TRUE(result.exited && result.status == 1) << result.describe();
  EXPECT_EQ("typolab: " + folder.file("no/such") + ": No such file or directory\n", result.errors);
  EXPECT_EQ("", result.output);
}

// A reader that stops early: SIGPIPE ends typolab as it ends any filter;
// with SIGPIPE ignored it ends with status 1 and says nothing.
TEST(TypolabFailuresTest, ClosedPipeEndsQuietly) {
  TempFolder folder("typolab-pipe");
  writeFile(folder.file("in"), manyLines());
  const std::string pipeline = "'" + typolab + "' type --seed 1 < '" + folder.file("in") + "' 2>'" +
                               folder.file("err") +
                               "' | head -c 10 >/dev/null; echo ${PIPESTATUS[0]}";
  FilterResult taken = runFilter("/bin/bash", {"-c", pipeline});
  EXPECT_EQ("141\n", taken.output) << taken.describe();
  EXPECT_EQ("", readFile(folder.file("err")));
  FilterResult ignored = runFilter("/bin/bash", {"-c", "trap '' PIPE; " + pipeline});
  EXPECT_EQ("1\n", ignored.output) << ignored.describe();
  EXPECT_EQ("", readFile(folder.file("err")));
}

// As cat does: a file that cannot be read is reported and skipped, the
// others are typed, and the status is 1.
TEST(TypolabFailuresTest, UnreadableInputIsReportedAndSkipped) {
  TempFolder folder("typolab-inputs");
  writeFile(folder.file("a"), "first file\n");
  writeFile(folder.file("b"), "second file\n");
  writeFile(folder.file("ab"), "first file\nsecond file\n");
  FilterResult together = runFilter(typolab, {"type", "--seed", "2", folder.file("ab")});
  FilterResult result =
      runFilter(typolab, {"type", "--seed", "2", folder.file("a"), folder.file("missing"),
                          folder.path(), folder.file("b")});
  EXPECT_TRUE(result.exited && result.status == 1) << result.describe();
  EXPECT_EQ("typolab: " + folder.file("missing") + ": No such file or directory\n" +
                "typolab: " + folder.path() + ": Is a directory\n",
            result.errors);
  EXPECT_EQ(together.output, result.output);
}

// An endless input is not read on once the output has failed: each
// subcommand that answers line by line ends with status 1 and the message.
TEST(TypolabFailuresTest, EndlessInputStopsOnceTheOutputFails) {
  TempFolder folder("typolab-endless");
  writeFile(folder.file("lexicon"), "the\nhis\n");
  const std::vector<std::pair<std::string, std::string>> runs = {
      {"yes teh", "correct --threads 1 --lexicon '" + folder.file("lexicon") + "'"},
      {"yes teh", "correct --threads 2 --lexicon '" + folder.file("lexicon") + "'"},
      {"yes 'the\tteh'", "score"},
      {"yes", "type --seed 1"}};
  for (const auto& run : runs) {
    std::string pipeline = run.first + " | '" + typolab + "' " + run.second +
                           " >/dev/full; echo status ${PIPESTATUS[1]}";
    FilterResult result = runFilter("/bin/bash", {"-c", pipeline}, FilterStreams(), 20000);
    EXPECT_TRUE(result.exited && !result.timedOut) << run.second << "\n" << result.describe();
    EXPECT_EQ("status 1\n", result.output) << run.second << "\n" << result.describe();
    EXPECT_EQ("typolab: write error on standard output: No space left on device\n", result.errors)
        << run.second;
  }
}

}  // namespace

}  // namespace typosim
