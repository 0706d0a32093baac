// The program on devices that fail or never end: a standard output that is
// full or closed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "testing/program_fixture.h"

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
  program_driver::writeFile(path("TalvoVision.txt"), "one two three\n");
  program_driver::RunResult result = runRedirected(GetParam().redirection, "b ?zq");
  ASSERT_FALSE(result.timedOut) << "raw output:\n" << result.output;
  EXPECT_TRUE(result.exited && result.exitStatus == 1)
      << "signal " << result.termSignal << ", raw output:\n"
      << result.output;
  EXPECT_EQ(std::string("typosim: cannot write to standard output: ") + GetParam().message + "\n",
            result.output);
  // Console text never lands in a file that took the place of the console.
  EXPECT_EQ("<missing>", program_driver::readFile(path("1_CorruptedTalvoVision.txt")));
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, FailingOutputTest,
    ::testing::Values(FailingOutputCase{"Full", ">/dev/full", "No space left on device"},
                      FailingOutputCase{"Closed", ">&-", "Bad file descriptor"}),
    [](const ::testing::TestParamInfo<FailingOutputCase>& info) { return info.param.name; });

}  // namespace
