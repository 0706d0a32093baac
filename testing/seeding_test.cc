// A run's random draws depend only on the second it started: the same second
// and the same input give the same output (the program built with a clock
// fixed at TYPOSIM_FIXED_TIME).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "app/article_files.h"
#include "testing/program_fixture.h"

namespace typosim {

namespace {

class SeedingTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    writeFile(path(articleFileName), "Talvo sees a town.\n");
  }
  void TearDown() override {
    unsetenv("TYPOSIM_FIXED_TIME");
    ProgramTest::TearDown();
  }

  // The output of A (character a, word "typist") and B, started at `second`.
  std::string runAt(const std::string& second) {
    setenv("TYPOSIM_FIXED_TIME", second.c_str(), 1);
    std::string output = runProgram(TYPOSIM_FIXED_CLOCK_BINARY, "aa\ntypist\n?b ?q");
    return output + readFile(path(firstCorruptedFileName));
  }
};

TEST_F(SeedingTest, TheSameSecondGivesTheSameRun) {
  std::string first = runAt("1700000000");
  EXPECT_EQ(first, runAt("1700000000"));
  EXPECT_NE(first, runAt("1700000001"));
}

}  // namespace

}  // namespace typosim
