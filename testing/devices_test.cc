// The program on devices that fail or never end: a standard output that is
// full or closed, and input lines of many megabytes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "app/article_files.h"
#include "testing/expected_texts.h"
#include "testing/program_fixture.h"

namespace typosim {

namespace {

class DevicesTest : public ProgramTest {
 protected:
  // Runs the program on `input` through /bin/sh with `redirection` applied
  // to it; the output is what reaches standard error.
  program_driver::RunResult runRedirected(const std::string& redirection,
                                          const std::string& input) {
    return program_driver::runWithPipes("/bin/sh", workDir_, input, 20000,
                                        {"-c", "exec \"$0\" " + redirection, TYPOSIM_BINARY});
  }
};

// A standard output that refuses every write ends the run at the first one,
// with one line on standard error and status 1.
struct FailingOutputCase {
  const char* name;
  const char* redirection;
  const char* message;
};

void PrintTo(const FailingOutputCase& c, std::ostream* os) { *os << c.name; }

class FailingOutputTest : public DevicesTest,
                          public ::testing::WithParamInterface<FailingOutputCase> {};

TEST_P(FailingOutputTest, TheRunEndsWithTheCauseAndStatus1) {
  writeFile(path(articleFileName), "one two three\n");
  program_driver::RunResult result = runRedirected(GetParam().redirection, "b ?zq");
  ASSERT_FALSE(result.timedOut) << "raw output:\n" << result.output;
  EXPECT_TRUE(result.exited && result.exitStatus == 1)
      << "signal " << result.termSignal << ", raw output:\n"
      << result.output;
  EXPECT_EQ(std::string("typosim: cannot write to standard output: ") + GetParam().message + "\n",
            result.output);
  // Console text never lands in a file that took the place of the console.
  EXPECT_EQ("<missing>", readFile(path(firstCorruptedFileName)));
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, FailingOutputTest,
    ::testing::Values(FailingOutputCase{"Full", ">/dev/full", "No space left on device"},
                      FailingOutputCase{"Closed", ">&-", "Bad file descriptor"}),
    [](const ::testing::TestParamInfo<FailingOutputCase>& info) { return info.param.name; });

// A reply line of 50 MB, given to X's first question: the reply is found
// after 50 MB of blanks, or 50 MB of a word follow it when the y/n key is
// read. Either way the run is quick and holds little memory.
struct HugeLineCase {
  const char* name;
  const char* before;  // the reply line up to the 50 MB
  char filler;
  const char* after;  // the reply line after the 50 MB, and the keys after it
};

void PrintTo(const HugeLineCase& c, std::ostream* os) { *os << c.name; }

class HugeLineTest : public DevicesTest, public ::testing::WithParamInterface<HugeLineCase> {};

TEST_P(HugeLineTest, TheReplyIsReadInBoundedMemory) {
  const HugeLineCase& c = GetParam();
  const int blockCount = 800;  // of 64 KiB: 50 MiB
  int block = -1;
  program_driver::InputSource source = [&c, &block]() -> std::string {
    ++block;
    if (block == 0) return c.before;
    if (block <= blockCount) return std::string(64 << 10, c.filler);
    return block == blockCount + 1 ? c.after : "";
  };
  program_driver::RunResult result =
      program_driver::runWithInputSource(TYPOSIM_BINARY, workDir_, source, 10000);
  ASSERT_FALSE(result.timedOut) << "raw output:\n" << result.output.substr(0, 2000);
  EXPECT_TRUE(result.exited && result.exitStatus == 0) << "raw output:\n" << result.output;
  EXPECT_NE(std::string::npos, result.output.find(expected::spellingParameters("0.5", "0.5", "2")))
      << "raw output:\n"
      << result.output;
  EXPECT_LT(result.maxResidentKb, 32 * 1024);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, HugeLineTest,
    ::testing::Values(HugeLineCase{"BlanksBeforeTheNumber", "x", ' ', "0.5\nn?z?q"},
                      HugeLineCase{"AWordAfterTheNumber", "x0.5 ", 'w', "\nn?z?q"}),
    [](const ::testing::TestParamInfo<HugeLineCase>& info) { return info.param.name; });

// A standard input that cannot be read ends the run at its first read, as a
// failed write does: the cause on standard error and status 1.
TEST_F(DevicesTest, AStandardInputThatFailsEndsTheRunWithTheCause) {
  program_driver::RunResult result = runRedirected("<.", "");
  ASSERT_FALSE(result.timedOut) << "raw output:\n" << result.output;
  EXPECT_TRUE(result.exited && result.exitStatus == 1)
      << "signal " << result.termSignal << ", raw output:\n"
      << result.output;
  EXPECT_EQ(expected::menu() + "typosim: cannot read standard input: Is a directory\n",
            result.output);
}

// A number reply of 100 MB of digits is read in bounded memory and gives
// the double that its whole text gives.
TEST_F(DevicesTest, ANumberReplyOfAnyLengthIsReadInBoundedMemory) {
  const int blockCount = 1600;  // of 64 KiB: 100 MiB
  int block = -1;
  program_driver::InputSource source = [&block]() -> std::string {
    ++block;
    if (block == 0) return "x0.";
    if (block <= blockCount) return std::string(64 << 10, '5');
    return block == blockCount + 1 ? "\nn z q" : "";
  };
  program_driver::RunResult result =
      program_driver::runWithInputSource(TYPOSIM_BINARY, workDir_, source, 30000);
  ASSERT_FALSE(result.timedOut) << "raw output:\n" << result.output.substr(0, 2000);
  EXPECT_TRUE(result.exited && result.exitStatus == 0) << "raw output:\n" << result.output;
  EXPECT_NE(std::string::npos, result.output.find("   P_moveOn  = 0.555556\n")) << "raw output:\n"
                                                                                << result.output;
  EXPECT_LT(result.maxResidentKb, 32 * 1024);
}

}  // namespace

}  // namespace typosim
