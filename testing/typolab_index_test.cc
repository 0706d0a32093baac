// typolab index run as people use it: typolab correct gives the same bytes
// from the index as from the word list, with a uniform prior, with counts
// and with a prior file, for every search the model takes; an index it
// cannot trust, or given with a word list's options, is refused before any
// output; index's own command line is checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "models/parameters.h"
#include "models/random_generator.h"
#include "models/typist_parameters.h"
#include "testing/filter_run.h"
#include "testing/temp_folder.h"
#include "testing/typed_pairs.h"

namespace typosim {

namespace {

class TypolabIndexTest : public ::testing::Test {
 protected:
  // Writes the index of the word list `list` with `args` to `index`.
  void makeIndex(const std::string& list, const std::vector<std::string>& args,
                 const std::string& index) {
    std::vector<std::string> all = {"index", "--lexicon", list, "--output", index};
    all.insert(all.end(), args.begin(), args.end());
    FilterResult result = runFilterOn(TYPOLAB_BINARY, all, "");
    ASSERT_TRUE(result.exited && result.status == 0) << result.describe();
    EXPECT_EQ(result.output, "");
  }
  // A written index of a few words.
  std::string smallIndex() {
    std::string list = folder_.file("small.txt");
    EXPECT_TRUE(writeFile(list, "his\nthis\nhiss\nhs\n"));
    std::string index = folder_.file("small.index");
    makeIndex(list, {}, index);
    return index;
  }
  TempFolder folder_;
};

// The words and typings of the sample article at the default typist, with
// counts and a prior file that lacks some words and has others; corrected
// at the default parameters (the column search) and with swaps, dropped
// doubles and inserted keys (the letter bounds), and with the prior
// weighed by default, not at all and much.
TEST_F(TypolabIndexTest, CorrectGivesTheSameBytesFromTheIndexAsFromTheList) {
  std::vector<TypingPair> pairs = typedPairs(defaultModelParameters, 400, 3);
  std::string words, counted, prior, typed;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    words += pairs[i].wanted + "\n";
    counted += pairs[i].wanted + "\t" + std::to_string(1 + i % 7) + "\n";
    if (i % 3 != 0) prior += pairs[i].wanted + "\t" + std::to_string(2 + i % 5) + "\n";
    typed += pairs[i].typed + "\n";
  }
  prior += "zebra\t4\n";
  typed += "teh\nh1s\n\nTHSI\n";
  std::string wordsPath = folder_.file("words.txt"), countedPath = folder_.file("counted.txt");
  std::string priorPath = folder_.file("prior.txt"), swaps = folder_.file("swaps.txt");
  ASSERT_TRUE(writeFile(wordsPath, words) && writeFile(countedPath, counted) &&
              writeFile(priorPath, prior) &&
              writeFile(swaps, "P_swap = 0.05\nP_undouble = 0.1\nP_insert = 0.02\n"));
  struct Case {
    std::string list;
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {wordsPath, {}},
      {countedPath, {"--counts"}},
      {countedPath, {"--counts", "--prior-weight", "0"}},
      {wordsPath, {"--prior", priorPath}},
      {wordsPath, {"--prior", priorPath, "--prior-weight", "3.5"}},
  };
  for (const Case& c : cases) {
    std::string index = folder_.file("words.index");
    makeIndex(c.list, c.args, index);
    for (const std::vector<std::string>& parameters :
         {std::vector<std::string>{}, std::vector<std::string>{"--parameters", swaps}}) {
      std::vector<std::string> fromList = {"correct", "--top", "7", "--lexicon", c.list};
      fromList.insert(fromList.end(), c.args.begin(), c.args.end());
      fromList.insert(fromList.end(), parameters.begin(), parameters.end());
      std::vector<std::string> fromIndex = {"correct", "--top", "7", "--lexicon", index};
      fromIndex.insert(fromIndex.end(), parameters.begin(), parameters.end());
      SCOPED_TRACE(c.args.empty() ? c.list : c.args[0] + " " + std::to_string(c.args.size()));
      FilterResult listed = runFilterOn(TYPOLAB_BINARY, fromList, typed);
      FilterResult indexed = runFilterOn(TYPOLAB_BINARY, fromIndex, typed);
      ASSERT_TRUE(listed.exited && listed.status == 0) << listed.describe();
      ASSERT_TRUE(indexed.exited && indexed.status == 0) << indexed.describe();
      EXPECT_GT(listed.output.size(), typed.size() * 5);
      EXPECT_TRUE(listed.output == indexed.output) << "the corrections differ";
      EXPECT_EQ(indexed.errors, "");
    }
  }
}

TEST_F(TypolabIndexTest, CorrectRefusesAnIndexItCannotTrust) {
  std::string index = smallIndex();
  std::string bytes = readFile(index);
  std::string path = folder_.file("changed.index");
  std::string flipped = bytes;
  flipped[bytes.size() / 2] ^= 0x10;
  std::string version = bytes;
  version[8] = 7;
  struct Case {
    std::string bytes;
    std::vector<std::string> args;
    std::string fault;
  };
  const Case cases[] = {
      {bytes.substr(0, bytes.size() / 2),
       {},
       "a truncated lexicon index (" + std::to_string(bytes.size() / 2) + " of its " +
           std::to_string(bytes.size()) + " bytes)"},
      {bytes.substr(0, 8), {}, "a truncated lexicon index (shorter than its header)"},
      {flipped, {}, "a damaged lexicon index (its checksum does not match)"},
      {version, {}, "a lexicon index of format version 7, not the version 3 this typolab reads"},
      {bytes,
       {"--counts"},
       "a lexicon index has its priors built in: '--counts', '--prior' and '--prior-weight' are "
       "for 'typolab index'"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(writeFile(path, c.bytes));
    std::vector<std::string> args = {"correct", "--lexicon", path};
    args.insert(args.end(), c.args.begin(), c.args.end());
    FilterResult result = runFilterOn(TYPOLAB_BINARY, args, "his\n");
    EXPECT_TRUE(result.exited && result.status == 2) << result.describe();
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.errors, "typolab: " + path + ": " + c.fault + "\n");
  }
  FilterResult good = runFilterOn(TYPOLAB_BINARY, {"correct", "--lexicon", index}, "hsi\n");
  EXPECT_TRUE(good.exited && good.status == 0) << good.describe();
  EXPECT_EQ(good.output.substr(0, 4), "hsi\t");
  EXPECT_EQ(std::count(good.output.begin(), good.output.end(), '\t'), 8) << good.output;
}

#if !defined(__SANITIZE_ADDRESS__)  // its shadow memory is no part of the program's

// An index larger than the address space left is reported as memory that
// ran out, status 1, as a word list too large to build is.
TEST_F(TypolabIndexTest, AnIndexBeyondTheMemoryIsReported) {
  RandomGenerator generator = {5};
  std::string words;
  for (int w = 0; w < 200000; ++w) {
    std::string word(6 + nextRandom(generator) % 6, 'a');
    for (char& letter : word) letter = static_cast<char>('a' + nextRandom(generator) % 26);
    words += word + "\n";
  }
  std::string list = folder_.file("random.txt");
  ASSERT_TRUE(writeFile(list, words));
  std::string index = folder_.file("random.index");
  makeIndex(list, {}, index);
  FilterStreams streams;
  streams.inputPath = folder_.file("typed");
  ASSERT_TRUE(writeFile(streams.inputPath, "teh\n"));
  streams.addressSpaceKb = 16 * 1024;
  FilterResult result =
      runFilter(TYPOLAB_BINARY, {"correct", "--threads", "1", "--lexicon", index}, streams);
  EXPECT_TRUE(result.exited && result.status == 1) << result.describe();
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(result.errors, "typolab: " + index + ": not enough memory to read the lexicon index\n");
}

#endif

TEST_F(TypolabIndexTest, ChecksItsCommandLine) {
  std::string list = folder_.file("list.txt");
  ASSERT_TRUE(writeFile(list, "his\t1\n"));
  std::string index = folder_.file("out.index");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string errors;
  };
  const std::string tryHelp = "\nTry 'typolab index --help'.\n";
  const Case cases[] = {
      {{"--lexicon", list}, 2, "typolab: option '--output' is required" + tryHelp},
      {{"--output", index}, 2, "typolab: option '--lexicon' is required" + tryHelp},
      {{"--lexicon", list, "--output", index, "extra"},
       2,
       "typolab: unexpected file 'extra': the word list is --lexicon FILE" + tryHelp},
      {{"--lexicon", list, "--output", index, "--parameters", list},
       2,
       "typolab: unknown option '--parameters'" + tryHelp},
      {{"--lexicon", list, "--output", index, "--threads", "2"},
       2,
       "typolab: unknown option '--threads'" + tryHelp},
      {{"--lexicon", list, "--output", index},
       2,
       "typolab: " + list +
           ": 1 line left out (not a word of 1 to 99 letters a-z, or over 4096 "
           "bytes)\ntypolab: " +
           list + ": no words to correct to\n"},
      {{"--lexicon", list, "--output", index, "--prior-weight", "2"},
       2,
       "typolab: option '--prior-weight' needs '--counts' or '--prior'" + tryHelp},
      {{"--lexicon", list, "--counts", "--output", folder_.file("none/out.index")},
       1,
       "typolab: " + folder_.file("none/out.index") + ": No such file or directory\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"index"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    FilterResult result = runFilterOn(TYPOLAB_BINARY, args, "");
    EXPECT_TRUE(result.exited && result.status == c.status) << result.describe();
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.errors, c.errors);
  }
  FilterResult help = runFilterOn(TYPOLAB_BINARY, {"index", "--help"}, "");
  EXPECT_NE(help.output.find("Usage: typolab index --lexicon FILE --output INDEX"),
            std::string::npos);
  FilterResult top = runFilterOn(TYPOLAB_BINARY, {"--help"}, "");
  EXPECT_NE(top.output.find("\n  index "), std::string::npos);
}

}  // namespace

}  // namespace typosim
