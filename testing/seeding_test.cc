// A run's random draws depend only on the second it started: the same second
// and the same input give the same output.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "testing/program_driver.h"

namespace {

class SeedingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    workDir_ = program_driver::makeTempDir();
    program_driver::writeFile(workDir_ + "/TalvoVision.txt", "Talvo sees a town.\n");
  }
  void TearDown() override {
    unsetenv("LD_PRELOAD");
    unsetenv("TYPOSIM_FIXED_TIME");
    program_driver::removeTree(workDir_);
  }

  // The output of A (character a, word "typist") and B, started at `second`.
  std::string runAt(const std::string& second) {
    setenv("LD_PRELOAD", TYPOSIM_FIXED_TIME_LIBRARY, 1);
    // A sanitizer build must accept a library loaded ahead of its runtime.
    const char* sanitizerOptions = getenv("ASAN_OPTIONS");
    std::string options = sanitizerOptions ? sanitizerOptions : "";
    setenv("ASAN_OPTIONS", (options + ":verify_asan_link_order=0").c_str(), 1);
    setenv("TYPOSIM_FIXED_TIME", second.c_str(), 1);
    program_driver::RunResult result =
        program_driver::runWithPipes(TYPOSIM_BINARY, workDir_, "aa\ntypist\n?b ?q");
    unsetenv("LD_PRELOAD");
    setenv("ASAN_OPTIONS", options.c_str(), 1);
    EXPECT_TRUE(result.exited && result.exitStatus == 0) << "raw output:\n" << result.output;
    return result.output + program_driver::readFile(workDir_ + "/1_CorruptedTalvoVision.txt");
  }

  std::string workDir_;
};

TEST_F(SeedingTest, TheSameSecondGivesTheSameRun) {
  std::string first = runAt("1700000000");
  EXPECT_EQ(first, runAt("1700000000"));
  EXPECT_NE(first, runAt("1700000001"));
}

}  // namespace
