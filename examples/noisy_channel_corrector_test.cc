// The noisy-channel corrector run as a program on small articles and typed
// word files: its counts, and its refusals of files that do not fit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/program_fixture.h"

namespace typosim {

namespace {

class CorrectorTest : public ProgramTest {
 protected:
  // Runs the corrector in the work folder; returns what it printed.
  program_driver::RunResult correct(const std::vector<std::string>& args) {
    program_driver::RunResult result =
        program_driver::runWithPipes(NOISY_CHANNEL_CORRECTOR, workDir_, "", 60000, args);
    EXPECT_FALSE(result.timedOut) << "raw output:\n" << result.output;
    EXPECT_TRUE(result.exited) << "raw output:\n" << result.output;
    return result;
  }

  void write(const std::string& name, const std::string& content) {
    ASSERT_TRUE(writeFile(path(name), content));
  }
};

// "his" is three times as common as "hs", enough to take the typed "hs" even
// where "hs" was wanted; "n" is too far from "a" on the keyboard for the
// sampler ever to give it.
TEST_F(CorrectorTest, CountsRestoredWordsByWhetherTheTypingWasAlreadyRight) {
  write("article.txt", "his his\this\n hs\n");
  write("typed.txt", "his\nhjs\nhs\nhs\n");
  write("far.txt", "a");
  write("far_typed.txt", "n\n");
  program_driver::RunResult result = correct({"article.txt", "typed.txt"});
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.output,
            "article.txt: 4 words, 2 distinct\n"
            "typed.txt: 3 of 4 restored (75.0%)\n"
            "  typed word already equal to the wanted word: 1 of 2 restored (50.0%)\n"
            "  typed word different from the wanted word:   2 of 2 restored (100.0%)\n"
            "  typed word that no article word can give:    0\n");
  result = correct({"far.txt", "far_typed.txt"});
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.output,
            "far.txt: 1 words, 1 distinct\n"
            "far_typed.txt: 0 of 1 restored (0.0%)\n"
            "  typed word already equal to the wanted word: 0 of 0 restored\n"
            "  typed word different from the wanted word:   0 of 1 restored (0.0%)\n"
            "  typed word that no article word can give:    1\n");
}

TEST_F(CorrectorTest, RefusesFilesThatDoNotPairOneTypedWordWithEachArticleWord) {
  write("article.txt", "Talvo, believes.");
  write("short.txt", "talvoa\n");
  write("right.txt", "talvoa\r\nbelievesa\r\n");
  program_driver::RunResult result =
      correct({"article.txt", "short.txt", "missing.txt", "right.txt"});
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_NE(result.output.find("short.txt: 1 typed words for the 2 words of the article\n"),
            std::string::npos)
      << result.output;
  EXPECT_NE(result.output.find("missing.txt: cannot be read\n"), std::string::npos)
      << result.output;
  EXPECT_NE(result.output.find("right.txt: 2 of 2 restored (100.0%)\n"), std::string::npos)
      << result.output;

  result = correct({"missing.txt", "right.txt"});
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_NE(result.output.find("missing.txt: no words to correct to\n"), std::string::npos)
      << result.output;
}

}  // namespace

}  // namespace typosim
