// typolab correct run as people use it: its lines are the library's
// corrections with their scores to the last digit, with a uniform prior,
// with counts and with a prior file, weighed as scoring by hand weighs
// them, the same on any number of threads, failed inputs and output
// reported in their place, a lexicon it cannot use refused before any
// output, and words that tie listed as scoring every word lists them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <map>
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
#include "typolab/correct_command.h"
#include "typolab/number_text.h"

namespace typosim {

namespace {

// The line the library's corrector gives for `typed`, the counts of
// `entries` weighed by `weight` (all 1: the uniform prior).
std::string expectedLine(const std::vector<std::pair<std::string, double>>& entries,
                         const std::string& typed, int top, double weight = 1.0) {
  Lexicon lexicon;
  buildLexicon(entries, &lexicon, weight);
  Corrector corrector(lexicon, TypistParameters(defaultModelParameters));
  std::string line = typed;
  for (const Correction& correction : corrector.correct(typed, top)) {
    line +=
        "\t" + std::string(lexicon.word(correction.word)) + "\t" + numberText(correction.logScore);
  }
  return line + "\n";
}

// The line of scoring every word of `tie`'s lexicon, at its parameters,
// its counts weighed as --counts weighs them.
std::string exhaustiveLine(const NearTie& tie, int top) {
  Lexicon lexicon;
  buildLexicon(countedWords(tie), &lexicon, kDefaultPriorWeight);
  Corrector corrector(lexicon, TypistParameters(nearTieParameters()));
  std::string line = tie.typed;
  for (const Correction& correction : corrector.correctExhaustively(tie.typed, top)) {
    line +=
        "\t" + std::string(lexicon.word(correction.word)) + "\t" + numberText(correction.logScore);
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
  EXPECT_EQ(result.output,
            expectedLine(entries, "hsi", 3) + expectedLine(entries, "vocabulry", 3) + "h1s\n\n");
  EXPECT_EQ(result.errors,
            "typolab: " + lexicon +
                ": 2 lines left out (not a word of 1 to 99 letters a-z, or over 4096 bytes)\n");
  EXPECT_NE(result.output.find("vocabulry\tvocabulary\t-"), std::string::npos);
}

// ln P(typed | wanted) in the model's tables, as typolab score gives it.
double scoreOfPair(const std::string& wanted, const std::string& typed) {
  FilterResult result = runFilterOn(TYPOLAB_BINARY, {"score"}, wanted + "\t" + typed + "\n");
  EXPECT_TRUE(result.exited && result.status == 0) << result.describe();
  std::vector<std::string> fields;
  for (std::size_t at = 0, end = 0; end != std::string::npos; at = end + 1) {
    end = result.output.find('\t', at);
    fields.push_back(result.output.substr(at, end - at));
  }
  return fields.size() > 2 ? std::stod(fields[2]) : 0.0;
}

// Checks a line of correct against scoring each of `counts`'s words by
// hand: its score from typolab score plus `weight` times the log of its
// count over the total, best first.
void expectScoredByHand(const std::string& line, const std::string& typed,
                        const std::map<std::string, double>& counts, double weight) {
  double total = 0.0;
  for (const auto& entry : counts) total += entry.second;
  std::vector<std::pair<double, std::string>> scored;
  for (const auto& entry : counts) {
    scored.push_back({-(scoreOfPair(entry.first, typed) + weight * std::log(entry.second / total)),
                      entry.first});
  }
  std::sort(scored.begin(), scored.end());
  std::vector<std::string> fields = {""};
  for (char c : line) {
    if (c == '\t')
      fields.push_back("");
    else if (c != '\n')
      fields.back() += c;
  }
  ASSERT_EQ(fields.size(), 1 + 2 * scored.size()) << line;
  EXPECT_EQ(fields[0], typed);
  for (std::size_t i = 0; i < scored.size(); ++i) {
    EXPECT_EQ(fields[1 + 2 * i], scored[i].second) << line;
    EXPECT_NEAR(std::stod(fields[2 + 2 * i]), -scored[i].first, 1e-12) << line;
  }
}

// With --counts, the counts of a word's lines add up and weigh
// kDefaultPriorWeight (as --prior-weight gives it), or --prior-weight.
TEST_F(TypolabCorrectTest, CountsGiveThePriorWeighed) {
  std::string lexicon = lexiconPath("his\t1\nhs 50\nHIS\t2\n");
  std::vector<std::pair<std::string, double>> entries = {{"his", 3}, {"hs", 50}};
  const std::string weights[] = {"", "0", "1", "2.5"};
  for (const std::string& weight : weights) {
    SCOPED_TRACE("--prior-weight " + weight);
    std::vector<std::string> args = {"correct", "--counts", "--lexicon=" + lexicon};
    if (!weight.empty()) args.push_back("--prior-weight=" + weight);
    FilterResult result = runFilterOn(TYPOLAB_BINARY, args, "hs\nhis\n");
    ASSERT_TRUE(result.exited && result.status == 0) << result.describe();
    double w = weight.empty() ? kDefaultPriorWeight : std::stod(weight);
    EXPECT_EQ(result.output,
              expectedLine(entries, "hs", 5, w) + expectedLine(entries, "his", 5, w));
    expectScoredByHand(splitLines(result.output)[0], "hs", {{"his", 3}, {"hs", 50}}, w);
  }
}

// A prior file: its duplicates add up, its words not in the lexicon are
// ignored, a lexicon word it lacks counts half its smallest count, a
// lexicon word listed twice counts once; the same as scoring by hand for
// the default weight, 0 and a large weight, and the same as --counts with
// those counts.
TEST_F(TypolabCorrectTest, APriorFileGivesThePriorOfTheLexiconsWords) {
  std::string lexicon = lexiconPath("his\nthis\nhs\nHis\nhiss\n");
  std::string prior = folder_.file("prior.tsv");
  ASSERT_TRUE(writeFile(prior, "his\t40\nthis 300\nzebra\t0.5\nHis\t60\nl'homme\t9\nhiss\t3\n"));
  std::map<std::string, double> counts = {{"his", 100}, {"this", 300}, {"hs", 0.25}, {"hiss", 3}};
  std::string counted = folder_.file("counted.txt");
  ASSERT_TRUE(writeFile(counted, "his\t100\nthis\t300\nhs\t0.25\nhiss\t3\n"));
  const std::string weights[] = {"", "0", "40"};
  for (const std::string& weight : weights) {
    SCOPED_TRACE("--prior-weight " + weight);
    std::vector<std::string> args = {"correct", "--prior", prior, "--lexicon", lexicon};
    std::vector<std::string> withCounts = {"correct", "--counts", "--lexicon", counted};
    if (!weight.empty()) {
      for (auto* list : {&args, &withCounts}) list->insert(list->end(), {"--prior-weight", weight});
    }
    FilterResult result = runFilterOn(TYPOLAB_BINARY, args, "hs\nths\n");
    ASSERT_TRUE(result.exited && result.status == 0) << result.describe();
    EXPECT_EQ(result.errors,
              "typolab: " + prior +
                  ": 1 line left out (not a word of 1 to 99 letters a-z, or over 4096 bytes)\n");
    double w = weight.empty() ? kDefaultPriorWeight : std::stod(weight);
    std::vector<std::string> lines = splitLines(result.output);
    ASSERT_EQ(lines.size(), 2u) << result.output;
    expectScoredByHand(lines[0], "hs", counts, w);
    expectScoredByHand(lines[1], "ths", counts, w);
    FilterResult same = runFilterOn(TYPOLAB_BINARY, withCounts, "hs\nths\n");
    EXPECT_EQ(same.output, result.output);
  }
}

TEST_F(TypolabCorrectTest, RefusesALexiconItCannotUse) {
  struct Case {
    std::vector<std::string> args;
    std::string lexicon;
    std::string errors;
  };
  std::string path = folder_.file("lexicon.txt");
  const Case cases[] = {
      {{"--counts"},
       "his\t1\nhs\n",
       "typolab: " + path + ":2: not 'word<TAB>count' with a positive count\n"},
      {{"--counts"},
       "his\t0\n",
       "typolab: " + path + ":1: not 'word<TAB>count' with a positive count\n"},
      {{},
       "1st\n",
       "typolab: " + path +
           ": 1 line left out (not a word of 1 to 99 letters a-z, or over 4096 bytes)\n"
           "typolab: " +
           path + ": no words to correct to\n"},
  };
  std::string prior = folder_.file("prior.tsv");
  const std::string weightRange =
      "expected a number from 0 to 1000000\nTry 'typolab correct --help'.\n";
  const Case priorCases[] = {
      {{"--prior", prior},
       "his\t1\nhs\n",
       "typolab: " + prior + ":2: not 'word<TAB>count' with a positive count\n"},
      {{"--prior", prior},
       "his\t-1\n",
       "typolab: " + prior + ":1: not 'word<TAB>count' with a positive count\n"},
      {{"--prior", prior}, "", "typolab: " + prior + ": no words to count\n"},
      {{"--prior", prior, "--counts"},
       "his\t1\n",
       "typolab: options '--counts' and '--prior' exclude each other\nTry 'typolab correct "
       "--help'.\n"},
      {{"--prior-weight", "1"},
       "his\t1\n",
       "typolab: option '--prior-weight' needs '--counts' or '--prior'\nTry 'typolab correct "
       "--help'.\n"},
      {{"--prior", prior, "--prior-weight", "-1"},
       "his\t1\n",
       "typolab: invalid value '-1' for --prior-weight: " + weightRange},
      {{"--prior", prior, "--prior-weight", "inf"},
       "his\t1\n",
       "typolab: invalid value 'inf' for --prior-weight: " + weightRange},
      {{"--prior", prior, "--prior-weight", "nan"},
       "his\t1\n",
       "typolab: invalid value 'nan' for --prior-weight: " + weightRange},
      {{"--counts", "--prior-weight", "1000001"},
       "his\t1\n",
       "typolab: invalid value '1000001' for --prior-weight: " + weightRange},
      {{"--counts", "--prior-weight"},
       "his\t1\n",
       "typolab: option '--prior-weight' needs a value\nTry 'typolab correct --help'.\n"},
  };
  auto expectRefused = [&](const Case& c) {
    std::vector<std::string> args = {"correct", "--lexicon", path};
    args.insert(args.end(), c.args.begin(), c.args.end());
    FilterResult result = runFilterOn(TYPOLAB_BINARY, args, "his\n");
    EXPECT_TRUE(result.exited && result.status == 2) << result.describe();
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.errors, c.errors);
  };
  for (const Case& c : priorCases) {  // c.lexicon is the prior's text here
    ASSERT_TRUE(writeFile(prior, c.lexicon));
    lexiconPath("his\t1\n");
    expectRefused(c);
  }
  for (const Case& c : cases) {
    lexiconPath(c.lexicon);
    expectRefused(c);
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
      std::vector<std::string> args = {
          "correct",      "--counts", "--lexicon", lexicon,
          "--parameters", parameters, "--top",     std::to_string(tops[t])};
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
    double weight = c.args.empty() ? 1.0 : kDefaultPriorWeight;  // counts weighed as by default
    EXPECT_EQ(result.output,
              expectedLine(c.kept, "hsi", 5, weight) + expectedLine(c.kept, "hs", 5, weight));
    EXPECT_EQ(result.errors,
              "typolab: " + path + ": " + c.leftOut +
                  " left out (not a word of 1 to 99 letters a-z, or over 4096 bytes)\n");
  }
}

#if !defined(__SANITIZE_ADDRESS__)  // its shadow memory is no part of the program's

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
      {"his\n", 32 * 1024, 64 * 1024,
       std::string("cannot start a thread: ") + std::strerror(EAGAIN)},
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
  FilterResult one =
      runFilterOn(TYPOLAB_BINARY, {"correct", "--lexicon", path, "--threads", "1"}, typed + "Teh");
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
    FilterResult wrong =
        runFilterOn(TYPOLAB_BINARY, {"correct", "--lexicon", path, "--threads", threads}, "teh\n");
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
  EXPECT_EQ(result.errors,
            "typolab: input line 2: a word of more than 99 characters\n"
            "typolab: " +
                missing +
                ": No such file or directory\n"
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
