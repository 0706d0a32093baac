// typolab score run as people use it: its lines equal the library's
// log-probabilities and alignments to the last digit, in both flavours and
// under a parameters file, and lines that are no pairs are reported.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "models/channel_tables.h"
#include "models/keyboard_layout.h"
#include "models/parameters.h"
#include "models/typing_probability.h"
#include "models/typist_parameters.h"
#include "testing/filter_run.h"
#include "testing/temp_folder.h"
#include "testing/text_lines.h"
#include "typolab/layout_file.h"

namespace typosim {

namespace {

std::vector<std::string> fieldsOf(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream stream(line);
  for (std::string field; std::getline(stream, field, '\t');) fields.push_back(field);
  return fields;
}

std::string alignmentOf(const StatePath& path) {
  std::string text;
  for (int state : path.states) text += (text.empty() ? "" : ",") + std::to_string(state);
  return text.empty() ? "-" : text;
}

// The worked example of the README: his typed as eiir at the defaults.
TEST(TypolabScoreTest, PrintsBothFlavoursAndTheAlignment) {
  FilterResult result = runFilterOn(TYPOLAB_BINARY, {"score"}, "his\teiir\nHIS\this\n");
  ASSERT_TRUE(result.exited && result.status == 0) << result.describe();
  EXPECT_EQ(result.output,
            "his\teiir\t-10.567665892199832\t-10.511455534540588\t0,1,1,2\n"
            "his\this\t-3.6609632435448822\t-3.6243059629888306\t0,1,2\n");
  EXPECT_EQ(result.errors, "");
}

// Every field read back equals the library's value, for typings from
// likely to impossible and far beyond the plain forms' range, on the ring
// and on QWERTY with swaps.
TEST(TypolabScoreTest, EqualsTheLibraryUnderAParametersFile) {
  TempFolder folder;
  const std::string careful = "P_hit = 0.85\ndeg_kb = 3\nP_moveOn = 0.9\ndeg_sp = 4\n";
  TypistParameters parameters = TypistParameters({1 - 0.9, 0.9, 4.0, 0.85, 1 - 0.85, 3.0});
  const std::vector<std::pair<std::string, std::string>> pairs = {{"vocabulary", "vocabbularry"},
                                                                  {"his", "sh"},
                                                                  {"a", std::string(99, 'h')},
                                                                  {"hi,", "hia"},
                                                                  {"q", "q"},
                                                                  {"talvo", "talvoa"},
                                                                  {"his", "h1s"},
                                                                  {"believes", "blv"},
                                                                  {"the", "teh"}};
  std::string input;
  for (const auto& pair : pairs) input += pair.first + "\t" + pair.second + "\n";
  for (const std::string& more : {std::string(), std::string("P_swap = 0.1\nlayout = qwerty\n")}) {
    SCOPED_TRACE(more);
    if (!more.empty()) {
      parameters.P_swap = 0.1;
      std::string error;
      ASSERT_TRUE(layoutByName("qwerty", "", &parameters.keyboard, &error)) << error;
    }
    ASSERT_TRUE(writeFile(folder.file("p.txt"), careful + more));
    FilterResult result =
        runFilterOn(TYPOLAB_BINARY, {"score", "--parameters", folder.file("p.txt")}, input);
    ASSERT_TRUE(result.exited && result.status == 0) << result.describe();
    std::vector<std::string> lines = splitLines(result.output);
    ASSERT_EQ(lines.size(), pairs.size()) << result.describe();
    for (size_t i = 0; i < pairs.size(); ++i) {
      SCOPED_TRACE(lines[i]);
      const char* word = pairs[i].first.c_str();
      const char* typed = pairs[i].second.c_str();
      std::vector<std::string> fields = fieldsOf(lines[i]);
      ASSERT_EQ(fields.size(), 5u);
      EXPECT_EQ(std::strtod(fields[2].c_str(), nullptr),
                logProbabilityOfTyping(parameters, word, typed, TableFlavour::kModel));
      EXPECT_EQ(std::strtod(fields[3].c_str(), nullptr),
                logProbabilityOfTyping(parameters, word, typed, TableFlavour::kRealised));
      EXPECT_EQ(fields[4],
                alignmentOf(mostLikelyStates(parameters, word, typed, TableFlavour::kModel)));
    }
    EXPECT_EQ(fieldsOf(lines[6])[2], "-inf");  // only a-z are ever typed
    EXPECT_EQ(fieldsOf(lines[6])[4], "-");
    EXPECT_EQ(fieldsOf(lines[8])[4], more.empty() ? "0,2,2" : "0,2,1");
  }
}

// A NUL is a character like a comma: never typed, so a typing that holds
// one is impossible; in a wanted word it is typed by the rules for its code.
// Neither field ends at it.
TEST(TypolabScoreTest, ANulIsACharacterLikeAnyOther) {
  const std::string nul("th\0e", 4);
  FilterResult result =
      runFilterOn(TYPOLAB_BINARY, {"score"}, "the\t" + nul + "\n" + nul + "\tthe\n");
  ASSERT_TRUE(result.exited && result.status == 0) << result.describe();
  std::vector<std::string> lines = splitLines(result.output);
  ASSERT_EQ(lines.size(), 2u) << result.describe();
  EXPECT_EQ(lines[0], "the\t" + nul + "\t-inf\t-inf\t-");
  ChannelTables model, realised;
  startChannelTables(TypistParameters(), TableFlavour::kModel, &model);
  startChannelTables(TypistParameters(), TableFlavour::kRealised, &realised);
  TrellisTables inModel, inRealised;
  prepareWord(model, nul, &inModel);
  prepareWord(realised, nul, &inRealised);
  std::vector<std::string> fields = fieldsOf(lines[1]);
  ASSERT_EQ(fields.size(), 5u) << lines[1];
  EXPECT_EQ(fields[0], nul);
  EXPECT_EQ(std::strtod(fields[2].c_str(), nullptr), logProbabilityOfTyping(inModel, "the"));
  EXPECT_EQ(std::strtod(fields[3].c_str(), nullptr), logProbabilityOfTyping(inRealised, "the"));
  EXPECT_NE(std::strtod(fields[3].c_str(), nullptr),
            logProbabilityOfTyping(TypistParameters(), "th", "the", TableFlavour::kRealised));
  EXPECT_EQ(fields[4], alignmentOf(mostLikelyStates(inModel, "the")));
}

TEST(TypolabScoreTest, ReportsLinesThatAreNoPairsAndScoresTheRest) {
  FilterResult result =
      runFilterOn(TYPOLAB_BINARY, {"score"},
                  "his\n\this\nhis\this\nhis\this\this\n" + std::string(100, 'a') + "\ta\nhis\ths");
  EXPECT_TRUE(result.exited && result.status == 1) << result.describe();
  EXPECT_EQ(splitLines(result.output).size(), 2u) << result.describe();
  EXPECT_EQ(result.errors,
            "typolab: input line 1: not two words separated by one tab\n"
            "typolab: input line 2: an empty word\n"
            "typolab: input line 4: not two words separated by one tab\n"
            "typolab: input line 5: a word of more than 99 characters\n");
}

// With standard error on standard output (2>&1) a skipped line's report
// stands between the answers of the lines before and after it.
TEST(TypolabScoreTest, ReportsStandInTheirPlaceOnOneStream) {
  TempFolder folder("typolab-score-merged");
  std::string input = folder.file("pairs");
  ASSERT_TRUE(writeFile(input, "his\this\nhis\nhs\this\n"));
  FilterResult apart = runFilter(TYPOLAB_BINARY, {"score", input});
  std::vector<std::string> answers = splitLines(apart.output);
  ASSERT_EQ(answers.size(), 2u) << apart.describe();
  FilterResult together = runFilter(
      "/bin/bash", {"-c", std::string("'") + TYPOLAB_BINARY + "' score '" + input + "' 2>&1"});
  EXPECT_EQ(together.output, answers[0] + "\n" +
                                 "typolab: input line 2: not two words separated by one tab\n" +
                                 answers[1] + "\n")
      << together.describe();
}

TEST(TypolabScoreTest, HelpSaysWhatItReadsAndWrites) {
  FilterResult result = runFilterOn(TYPOLAB_BINARY, {"score", "--help"}, "");
  ASSERT_TRUE(result.exited && result.status == 0) << result.describe();
  EXPECT_NE(result.output.find("wanted  typed  ln-model  ln-realised  alignment"),
            std::string::npos);
  result = runFilterOn(TYPOLAB_BINARY, {"score", "--bogus"}, "");
  EXPECT_TRUE(result.exited && result.status == 2) << result.describe();
}

}  // namespace

}  // namespace typosim
