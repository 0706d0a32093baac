// typolab correct run as people use it: its lines are the library's
// corrections with their scores to the last digit, with a uniform prior and
// with counts, the same on any number of threads, failed inputs and output
// reported in their place, a lexicon it cannot use refused before any
// output, and words that tie listed as scoring every word lists them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "models/corrector.h"
#include "models/parameters.h"
#include "models/random_generator.h"
#include "models/typist_parameters.h"
#include "testing/filter_run.h"
#include "testing/near_ties.h"
#include "testing/temp_folder.h"
#include "testing/text_lines.h"
#include "testing/typed_pairs.h"
#include "typolab/number_text.h"

namespace typosim {

namespace {

// The line the library's corrector gives for `typed`.
std::string expectedLine(const std::vector<std::pair<std::string, double>>& entries,
                         const std::string& typed, int top) {
  Lexicon lexicon;
  buildLexicon(entries, &lexicon);
  Corrector corrector(lexicon, TypistParameters(defaultModelParameters));
  std::string line = typed;
  for (const Correction& correction : corrector.correct(typed, top)) {
    line += "\t" + std::string(lexicon.word(correction.word)) + "\t" + numberText(correction.logScore);
  }
  return line + "\n";
}

// The line of scoring every word of `tie`'s lexicon, at its parameters.
std::string exhaustiveLine(const NearTie& tie, int top) {
  Lexicon lexicon;
  buildLexicon(countedWords(tie), &lexicon);
  Corrector corrector(lexicon, TypistParameters(nearTieParameters()));
  std::string line = tie.typed;
  for (const Correction& correction : corrector.correctExhaustively(tie.typed, top)) {
    line += "\t" + std::string(lexicon.word(correction.word)) + "\t" + numberText(correction.logScore);
  }
  return line + "\n";
}

class TypolabCorrectTest : public ::testing::Test {
 protected:
  std::string lexiconPath(const std::string& text) {
    std::string path = folder_.file("lexicon.txt");
    EXPECT_TRUE(writeFile(path, text));
    return path;
  }
  TempFolder folder_;
};

TEST_F(TypolabCorrectTest, ListsTheLibrarysBestWordsWithTheirScores) {
  std::string lexicon = lexiconPath("his\nthis\nHis\nhiss\nhs\nvocabulary\nl'homme\n\nabout\n");
  FilterResult result = runFilterOn(TYPOLAB_BINARY, {"correct", "--lexicon", lexicon, "--top", "3"},
                                    "hsi\nVocabulry\nh1s\n\n");
  ASSERT_TRUE(result.exited && result.status == 0) << result.describe();
  std::vector<std::pair<std::string, double>> entries = {
      {"his", 1}, {"this", 1}, {"hiss", 1}, {"hs", 1}, {"vocabulary", 1}, {"about", 1}};
  EXPECT_EQ(result.output, expectedLine(entries, "hsi", 3) + expectedLine(entries, "vocabulry", 3) +
                               "h1s\n\n");
  EXPECT_EQ(result.errors, "typolab: " + lexicon + ": 2 lines left out (not a word of 1 to 99 letters a-z, or over 4096 bytes)\n");
  EXPECT_NE(result.output.find("vocabulry\tvocabulary\t-"), std::string::npos);
}

TEST_F(TypolabCorrectTest, CountsGiveThePrior) {
  std::string lexicon = lexiconPath("his\t1\nhs 50\nHIS\t2\n");
  FilterResult result =
      runFilterOn(TYPOLAB_BINARY, {"correct", "--counts", "--lexicon=" + lexicon}, "hs\nhis\n");
  ASSERT_TRUE(result.exited && result.status == 0) << result.describe();
  std::vector<std::pair<std::string, double>> entries = {{"his", 3}, {"hs", 50}};
  EXPECT_EQ(result.output, expectedLine(entries, "hs", 5) + expectedLine(entries, "his", 5));
}

TEST_F(TypolabCorrectTest, RefusesALexiconItCannotUse) {
  struct Case {
    std::vector<std::string> args;
    std::string lexicon;
    std::string errors;
  };
  std::string path = folder_.file("lexicon.txt");
  const Case cases[] = {
      {{"--counts"}, "his\t1\nhs\n", "typolab: " + path + ":2: not 'word<TAB>count' with a positive count\n"},
      {{"--counts"}, "his\t0\n", "typolab: " + path + ":1: not 'word<TAB>count' with a positive count\n"},
      {{}, "1st\n", "typolab: " + path + ": 1 line left out (not a word of 1 to 99 letters a-z, or over 4096 bytes)\n"
                    "typolab: " + path + ": no words to correct to\n"},
  };
  for (const Case& c : cases) {
    lexiconPath(c.lexicon);
    std::vector<std::string> args = {"correct", "--lexicon", path};
    args.insert(args.end(), c.args.begin(), c.args.end());
    FilterResult result = runFilterOn(TYPOLAB_BINARY, args, "his\n");
    EXPECT_TRUE(result.exited && result.status == 2) << result.describe();
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.errors, c.errors);
  }
  FilterResult result = runFilterOn(TYPOLAB_BINARY, {"correct"}, "his\n");
  EXPECT_TRUE(result.exited && result.status == 2) << result.describe();
  result = runFilterOn(TYPOLAB_BINARY, {"correct", "--lexicon", folder_.file("none")}, "his\n");
  EXPECT_TRUE(result.exited && result.status == 2) << result.describe();
  result = runFilterOn(TYPOLAB_BINARY, {"correct", "--help"}, "");
  EXPECT_NE(result.output.find("typed  word1  score1  word2  score2"), std::string::npos);
}

// Near ties at deg_sp = 0.001: --top 5 lists what scoring every word lists,
// ties in alphabetical order, and the first five of --top 7.
TEST_F(TypolabCorrectTest, NearTiesAreListedAsScoringEveryWordListsThem) {
  std::string parameters = folder_.file("parameters.txt");
  ASSERT_TRUE(writeFile(parameters, "deg_sp = 0.001\n"));
  for (const NearTie& tie : nearTies()) {
    SCOPED_TRACE(tie.typed);
    std::string lexicon = lexiconPath(countedLexiconText(tie));
    std::string outputs[2];
    int tops[2] = {5, 7};
    for (int t = 0; t < 2; ++t) {
      std::vector<std::string> args = {"correct", "--counts", "--lexicon", lexicon,
                                       "--parameters", parameters, "--top", std::to_string(tops[t])};
      FilterResult result = runFilterOn(TYPOLAB_BINARY, args, std::string(tie.typed) + "\n");
      ASSERT_TRUE(result.exited && result.status == 0) << result.describe();
      EXPECT_EQ(result.output, exhaustiveLine(tie, tops[t]));
      outputs[t] = result.output;
    }
    ASSERT_EQ(std::count(outputs[0].begin(), outputs[0].end(), '\t'), 10) << outputs[0];
    std::string five = outputs[0].substr(0, outputs[0].size() - 1) + "\t";
    EXPECT_EQ(outputs[1].substr(0, five.size()), five) << outputs[0] << outputs[1];
  }
}

// A lexicon line over the line limit is left out like any line that is not
// a word of 1 to 99 letters, with or without counts, the last line too,
// and every line left out is counted, duplicates and empty lines included.
TEST_F(TypolabCorrectTest, LongLexiconLinesAreLeftOutAndCounted) {
  struct Case {
    std::vector<std::string> args;
    std::string lexicon;
    std::vector<std::pair<std::string, double>> kept;
    std::string leftOut;
  };
  std::string longLine(5000, 'h');
  const Case cases[] = {
      {{}, "his\n" + longLine + "\nhs\n", {{"his", 1}, {"hs", 1}}, "1 line"},
      {{}, "his\nhs\n" + longLine, {{"his", 1}, {"hs", 1}}, "1 line"},
      {{}, longLine + "\nhis\n" + longLine + "\nhs\n\nhis\n", {{"his", 1}, {"hs", 1}}, "3 lines"},
      {{"--counts"}, "his\t3\n" + longLine + "\t2\nhs 50\n", {{"his", 3}, {"hs", 50}}, "1 line"},
      {{"--counts"}, "his\t3\nhs\t" + std::string(5000, '0') + "5\n", {{"his", 3}}, "1 line"},
  };
  for (const Case& c : cases) {
    std::string path = lexiconPath(c.lexicon);
    std::vector<std::string> args = {"correct", "--lexicon", path};
    args.insert(args.end(), c.args.begin(), c.args.end());
    FilterResult result = runFilterOn(TYPOLAB_BINARY, args, "hsi\nhs\n");
    ASSERT_TRUE(result.exited && result.status == 0) << result.describe();
    EXPECT_EQ(result.output, expectedLine(c.kept, "hsi", 5) + expectedLine(c.kept, "hs", 5));
    EXPECT_EQ(result.errors, "typolab: " + path + ": " + c.leftOut +
                                 " left out (not a word of 1 to 99 letters a-z, or over 4096 bytes)\n");
  }
}

// `count` distinct words of 4 to 11 random letters, one a line: few shared
// prefixes or endings, the most nodes and classes for their letters.
std::string randomWords(int count) {
  RandomGenerator generator = {17};
  std::set<std::string> words;
  while (static_cast<int>(words.size()) < count) {
    std::string word(4 + nextRandom(generator) % 8, 'a');
    for (char& letter : word) letter = static_cast<char>('a' + nextRandom(generator) % 26);
    words.insert(word);
  }
  std::string text;
  for (const std::string& word : words) text += word + "\n";
  return text;
}

#if !defined(__SANITIZE_ADDRESS__)  // its shadow memory is no part of the program's

// 200,000 words of random letters once took 130 MB (640 bytes a word), now
// about 30.
TEST_F(TypolabCorrectTest, ALexiconTakesLittleMemory) {
  std::string path = lexiconPath(randomWords(200000));
  FilterResult result =
      runFilterOn(TYPOLAB_BINARY, {"correct", "--threads", "1", "--lexicon", path}, "");
  ASSERT_TRUE(result.exited && result.status == 0) << result.describe();
  EXPECT_LT(result.maxResidentKb, 40 * 1024);
}

// Memory running out ends the run with one message saying what could not
// be made, and status 1, under a limit on the address space (on one thread:
// the C library reserves address space for each): 16 MB for a lexicon that
// needs more, or 32 MB with threads' stacks of 64 MB.
TEST_F(TypolabCorrectTest, RunningOutOfMemoryIsReported) {
  struct Case {
    std::string lexicon;
    long addressSpaceKb;
    long stackKb;
    std::string errors;
  };
  std::string path = folder_.file("lexicon.txt");
  const Case cases[] = {
      {randomWords(200000), 16 * 1024, 0, path + ": not enough memory to build the lexicon"},
      {"his\n", 32 * 1024, 64 * 1024, std::string("cannot start a thread: ") + std::strerror(EAGAIN)},
  };
  for (const Case& c : cases) {
    lexiconPath(c.lexicon);
    FilterStreams streams;
    streams.inputPath = folder_.file("typed");
    ASSERT_TRUE(writeFile(streams.inputPath, "teh\n"));
    streams.addressSpaceKb = c.addressSpaceKb;
    streams.stackKb = c.stackKb;
    FilterResult result =
        runFilter(TYPOLAB_BINARY, {"correct", "--threads", "1", "--lexicon", path}, streams);
    EXPECT_TRUE(result.exited && result.status == 1) << result.describe();
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.errors, "typolab: " + c.errors + "\n");
  }
}

#endif

// Typed words of the sample article with lines to skip and words with
// non-letters among them, over several batches: on 1, 2 and 5 threads the
// same answers, the same reports in the same order, the same status.
TEST_F(TypolabCorrectTest, ThreadsDoNotChangeWhatIsWritten) {
  std::vector<TypingPair> pairs = typedPairs(defaultModelParameters, 500, 11);
  std::string lexicon;
  std::string typed;
  for (size_t i = 0; i < pairs.size(); ++i) {
    lexicon += pairs[i].wanted + "\n";
    typed += pairs[i].typed + "\n";
    if (i == 69) typed += std::string(100, 'w') + "\n";
    if (i == 140) typed += "h1s\nl'homme\nMAKE-UP\n";
    if (i == 260) typed += std::string(5000, 'w') + "\n";
  }
  ASSERT_GT(pairs.size(), 300u);
  std::string path = lexiconPath(lexicon);
  FilterResult one = runFilterOn(TYPOLAB_BINARY, {"correct", "--lexicon", path, "--threads", "1"},
                                 typed + "Teh");
  ASSERT_TRUE(one.exited && one.status == 1) << one.describe();
  EXPECT_EQ(one.errors,
            "typolab: input line 71: a word of more than 99 characters\n"
            "typolab: input line 266: a word of more than 99 characters\n");
  EXPECT_EQ(splitLines(one.output).size(), pairs.size() + 4);
  EXPECT_NE(one.output.find("\nh1s\nl'homme\nmake-up\n"), std::string::npos);
  EXPECT_EQ(splitLines(one.output).back().substr(0, 4), "teh\t");
  for (const char* threads : {"2", "5"}) {
    FilterResult many = runFilterOn(
        TYPOLAB_BINARY, {"correct", "--lexicon", path, "--threads", threads}, typed + "Teh");
    EXPECT_TRUE(many.exited && many.status == 1) << many.describe();
    EXPECT_TRUE(many.output == one.output) << threads << " threads differ";
    EXPECT_EQ(many.errors, one.errors) << threads << " threads";
  }
  for (const char* threads : {"0", "65", "two"}) {
    FilterResult wrong = runFilterOn(
        TYPOLAB_BINARY, {"correct", "--lexicon", path, "--threads", threads}, "teh\n");
    EXPECT_TRUE(wrong.exited && wrong.status == 2) << wrong.describe();
    EXPECT_EQ(wrong.output, "");
  }
}

// On several threads a file that cannot be read is reported after the lines
// before it, and a full disk ends the run with status 1 and one message.
TEST_F(TypolabCorrectTest, FailuresAreReportedInTheirPlaceOnSeveralThreads) {
  std::string lexicon = lexiconPath("his\nthis\n");
  std::string first = folder_.file("first");
  std::string missing = folder_.file("missing");
  std::string second = folder_.file("second");
  ASSERT_TRUE(writeFile(first, "hsi\n" + std::string(100, 'h') + "\n"));
  ASSERT_TRUE(writeFile(second, std::string(100, 's') + "\nths\n"));
  FilterResult result = runFilter(
      TYPOLAB_BINARY, {"correct", "--lexicon", lexicon, "--threads", "2", first, missing, second});
  EXPECT_TRUE(result.exited && result.status == 1) << result.describe();
  EXPECT_EQ(result.errors, "typolab: input line 2: a word of more than 99 characters\n"
                           "typolab: " + missing + ": No such file or directory\n"
                           "typolab: input line 3: a word of more than 99 characters\n");
  EXPECT_EQ(splitLines(result.output).size(), 2u);

  std::string many;
  for (int i = 0; i < 20000; ++i) many += "hsi\n";
  ASSERT_TRUE(writeFile(first, many));
  FilterStreams full;
  full.inputPath = first;
  full.outputPath = "/dev/full";
  result = runFilter(TYPOLAB_BINARY, {"correct", "--lexicon", lexicon, "--threads", "2"}, full);
  EXPECT_TRUE(result.exited && result.status == 1) << result.describe();
  EXPECT_EQ(result.errors, "typolab: write error on standard output: No space left on device\n");
}

}  // namespace

}  // namespace typosim

