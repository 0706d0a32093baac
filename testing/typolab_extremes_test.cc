// typolab at the ends of its parameters' ranges: the keys it types, the
// chances it scores and the words it corrects to stay the model's, finite
// wherever the model's chance is, at degrees whose plain powers overflow or
// underflow.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "testing/filter_run.h"
#include "testing/temp_folder.h"
#include "testing/text_lines.h"

namespace typosim {

namespace {

const std::string typolab = TYPOLAB_BINARY;

std::vector<std::string> fieldsOf(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream stream(line);
  for (std::string field; std::getline(stream, field, '\t');) fields.push_back(field);
  return fields;
}

// 99 letters: the alphabet over and over.
std::string longWord() {
  std::string word;
  for (int i = 0; i < 99; ++i) word += static_cast<char>('a' + i % 26);
  return word;
}

class TypolabExtremesTest : public ::testing::Test {
 protected:
  // Runs typolab with `args` and a parameters file holding `parameters` on
  // `input`; expects status 0 and nothing on standard error.
  std::string run(std::vector<std::string> args, const std::string& parameters,
                  const std::string& input) {
    writeFile(folder_.file("p"), parameters);
    args.insert(args.begin() + 1, {"--parameters", folder_.file("p")});
    FilterResult result = runFilterOn(typolab, args, input);
    EXPECT_TRUE(result.exited && result.status == 0 && result.errors.empty())
        << parameters << result.describe();
    return result.output;
  }

  TempFolder folder_{"typolab-extremes"};
};

struct TypingCase {
  const char* parameters;
  const char* word;
  std::map<std::string, double> chances;  // every typing the model gives
};

// One word typed 40,000 times: each typing's share is its chance in the
// model to within 0.015 (the sampler's grid of 1001 points moves a chance
// by about 0.001, and four standard deviations are under 0.01). Any other
// typing comes only from the grid's point 0, which selects the first entry
// above 0 however small: 33 of the generator's 32768 values.
TEST_F(TypolabExtremesTest, TypesAtTheModelsChances) {
  const TypingCase cases[] = {
      // All misses of m on the farthest key, z; the plain powers overflow.
      {"deg_kb = 1e-30\nP_moveOn = 1\n", "m", {{"m", 0.6}, {"z", 0.4}}},
      // All misses on the nearest keys; the plain powers underflow.
      {"deg_kb = 1e300\nP_moveOn = 1\n", "m", {{"m", 0.6}, {"l", 0.2}, {"n", 0.2}}},
      // Straight to the last letter, which has none after it to swap with.
      {"deg_sp = 1e-300\nP_swap = 0.5\nP_hit = 1\nP_moveOn = 1\n", "abc", {{"c", 1.0}}},
  };
  const int copies = 40000;
  for (const TypingCase& c : cases) {
    SCOPED_TRACE(c.parameters);
    std::string output = run({"type", "--seed", "5", "--copies", std::to_string(copies)},
                             c.parameters, std::string(c.word) + "\n");
    std::map<std::string, int> counts;
    for (const std::string& line : splitLines(output)) ++counts[line];
    for (const auto& entry : counts) {
      if (c.chances.count(entry.first) == 0) {
        EXPECT_LT(entry.second, copies * 0.0015) << entry.first;
      }
    }
    for (const auto& chance : c.chances) {
      EXPECT_NEAR(counts[chance.first] / static_cast<double>(copies), chance.second, 0.015)
          << chance.first;
    }
  }
}

struct ScoreCase {
  const char* parameters;
  std::string wanted, typed;
  double logChance;  // in the model's tables
};

// Each chance worked out by hand along the one path that types it.
TEST_F(TypolabExtremesTest, ScoresTheModelsChances) {
  const ScoreCase cases[] = {
      // m's misses all on z; then the move to the end, P_moveOn.
      {"deg_kb = 1e-30\n", "m", "z", std::log(0.4 * 0.8)},
      {"deg_kb = 1e-30\n", "m", "m", std::log(0.6 * 0.8)},
      {"deg_kb = 1e300\n", "m", "n", std::log(0.2 * 0.8)},
      // The first state is the last letter for certain; a repeat, then the end.
      {"deg_sp = 1e-300\nP_hit = 1\n", "ab", "bb", std::log(0.2 * 0.8)},
      // The first state is the last letter with 1 / (1 + 0.0005 + 0.0005^2 + ...).
      {"deg_sp = 0.0005\nP_hit = 1\nP_moveOn = 1\n", longWord(), "u", std::log1p(-0.0005)},
      // A swap of the only two letters, for certain.
      {"P_swap = 1\nP_hit = 1\nP_moveOn = 1\ndeg_sp = 1e300\n", "ab", "ba", 0.0},
  };
  for (const ScoreCase& c : cases) {
    SCOPED_TRACE(c.parameters + c.wanted + " " + c.typed);
    std::string output = run({"score"}, c.parameters, c.wanted + "\t" + c.typed + "\n");
    std::vector<std::string> fields = fieldsOf(output.substr(0, output.find('\n')));
    ASSERT_EQ(fields.size(), 5u) << output;
    EXPECT_NEAR(std::strtod(fields[2].c_str(), nullptr), c.logChance, 1e-14) << output;
    EXPECT_TRUE(std::isfinite(std::strtod(fields[3].c_str(), nullptr))) << output;
  }
}

// Under a keyboard this sharp a column of the pass can fall by more than
// the range of double in one character, beside a swap term from the column
// before it: the chance stays a number, and the one move on its path scales
// it by P_moveOn. A typist who never moves on never ends a word.
TEST_F(TypolabExtremesTest, ScoresASwapAfterAColumnThatFellOutOfRange) {
  const std::string keyboard = "deg_kb = 1e-30\nP_swap = 1\nlayout = qwerty\n";
  const std::string pairs = "hits\ttihs\nhits\tihts\n";
  std::vector<std::string> rarely =
      splitLines(run({"score"}, keyboard + "P_moveOn = 1e-100\n", pairs));
  std::vector<std::string> hardly =
      splitLines(run({"score"}, keyboard + "P_moveOn = 1e-300\n", pairs));
  ASSERT_EQ(rarely.size(), 2u);
  ASSERT_EQ(hardly.size(), 2u);
  for (size_t i = 0; i < rarely.size(); ++i) {
    double logRarely = std::strtod(fieldsOf(rarely[i])[2].c_str(), nullptr);
    double logHardly = std::strtod(fieldsOf(hardly[i])[2].c_str(), nullptr);
    ASSERT_TRUE(std::isfinite(logHardly)) << hardly[i];
    EXPECT_NEAR(logHardly - logRarely, std::log(1e-200), 1e-9) << rarely[i] << "\n" << hardly[i];
  }
  // Columns that fall and rise by more than 2^256 in turn, character after
  // character: the chance of a path that moves on once or more is lower.
  std::string alternating = "hitstory\ttihstory\ntishls\ttihhtils\n";
  std::vector<std::string> rarer =
      splitLines(run({"score"}, keyboard + "P_moveOn = 1e-300\n", alternating));
  std::vector<std::string> likelier =
      splitLines(run({"score"}, keyboard + "P_moveOn = 1e-100\n", alternating));
  ASSERT_EQ(rarer.size(), 2u);
  ASSERT_EQ(likelier.size(), 2u);
  for (size_t i = 0; i < rarer.size(); ++i) {
    double logRarer = std::strtod(fieldsOf(rarer[i])[2].c_str(), nullptr);
    double logLikelier = std::strtod(fieldsOf(likelier[i])[2].c_str(), nullptr);
    EXPECT_TRUE(std::isfinite(logRarer) && logRarer < logLikelier + std::log(1e-200) + 1e-9)
        << rarer[i] << "\n"
        << likelier[i];
  }
  std::vector<std::string> never =
      splitLines(run({"score"}, keyboard + "P_moveOn = 0\n", pairs + alternating));
  for (const std::string& line : never) EXPECT_EQ(fieldsOf(line)[2], "-inf") << line;
}

// A wanted character other than a-z weighs keys by powers of deg_kb that
// grow with its distance; where they pass the range of double the line is
// reported, not scored as not-a-number.
TEST_F(TypolabExtremesTest, ReportsAWantedWordWhoseChancesOverflow) {
  writeFile(folder_.file("p"), "deg_kb = 1e300\n");
  FilterResult result =
      runFilterOn(typolab, {"score", "--parameters", folder_.file("p")}, "h1s\this\nm\tn\n");
  EXPECT_TRUE(result.exited && result.status == 1) << result.describe();
  EXPECT_EQ(result.errors,
            "typolab: input line 1: the model's chances of typing 'h1s' overflow under these "
            "parameters (a character other than a-z)\n");
  EXPECT_EQ(result.output.substr(0, 4), "m\tn\t") << result.describe();
}

// Words of 40 to 99 letters a-j drawn by a fixed generator, and typings:
// their last five letters.
std::vector<std::string> longWords(int count) {
  std::vector<std::string> words;
  unsigned state = 12345;
  for (int i = 0; i < count; ++i) {
    std::string word;
    for (int length = 40 + (i * 37) % 60; length > 0; --length) {
      state = state * 1103515245u + 12345u;
      word += static_cast<char>('a' + (state >> 16) % 10);
    }
    words.push_back(word);
  }
  return words;
}

// correct lists what scoring every lexicon word gives: the three words the
// model can type as the typed word of highest ln P(typed | w) + ln(1 /
// lexicon size), best first; never a word whose chance is not a number, nor one its
// bounds dropped because they overflowed (deg_sp far below 1, long words).
TEST_F(TypolabExtremesTest, CorrectsAsScoringEveryWord) {
  std::vector<std::string> lexicon = longWords(16);
  std::vector<std::string> typedWords = {"ab", "b", "ba", "c", "zz"};
  for (int i = 0; i < 6; ++i) typedWords.push_back(lexicon[i].substr(lexicon[i].size() - 5));
  for (const char* word : {"ab", "abc", "b", "ba", "zz"}) lexicon.push_back(word);
  lexicon.push_back(longWord());
  const char* const parameterFiles[] = {
      "deg_sp = 0.0005\n", "deg_sp = 1e-300\n", "deg_kb = 1e-30\nP_swap = 0.5\n",
      "deg_kb = 1e300\ndeg_sp = 1e300\n", "deg_sp = 1e-300\nlayout = qwerty\n"};
  std::string lexiconText, pairs, typedText;
  for (const std::string& word : lexicon) lexiconText += word + "\n";
  for (const std::string& typed : typedWords) {
    typedText += typed + "\n";
    for (const std::string& word : lexicon) pairs += word + "\t" + typed + "\n";
  }
  writeFile(folder_.file("lexicon"), lexiconText);
  for (const char* parameters : parameterFiles) {
    SCOPED_TRACE(parameters);
    std::vector<std::string> scored = splitLines(run({"score"}, parameters, pairs));
    std::vector<std::string> corrected = splitLines(run(
        {"correct", "--lexicon", folder_.file("lexicon"), "--top", "3"}, parameters, typedText));
    ASSERT_EQ(corrected.size(), typedWords.size());
    ASSERT_EQ(scored.size(), typedWords.size() * lexicon.size());
    for (size_t t = 0; t < corrected.size(); ++t) {
      std::vector<std::pair<double, std::string>> expected;
      for (size_t w = 0; w < lexicon.size(); ++w) {
        double logChance =
            std::strtod(fieldsOf(scored[t * lexicon.size() + w])[2].c_str(), nullptr);
        ASSERT_FALSE(std::isnan(logChance)) << scored[t * lexicon.size() + w];
        if (std::isfinite(logChance)) expected.push_back({-logChance, lexicon[w]});
      }
      std::sort(expected.begin(), expected.end());
      if (expected.size() > 3) expected.resize(3);
      std::vector<std::string> fields = fieldsOf(corrected[t]);
      ASSERT_EQ(fields.size(), 1 + 2 * expected.size()) << corrected[t];
      for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(fields[1 + 2 * i], expected[i].second) << corrected[t];
        EXPECT_NEAR(std::strtod(fields[2 + 2 * i].c_str(), nullptr),
                    -expected[i].first - std::log(static_cast<double>(lexicon.size())),
                    1e-12 * (1 + expected[i].first))
            << corrected[t];
      }
    }
  }
}

// The log-likelihood per pair at the start, as fit says it on standard error.
double startPerPair(const std::string& errors) {
  std::string::size_type start = errors.find("start ");
  return start == std::string::npos ? NAN : std::strtod(errors.c_str() + start + 6, nullptr);
}

// A start whose P_miss is too small to take from P_hit = 1 (1 - 1e-17 rounds
// to 1) keeps it: the pair a, b is possible (score puts it near e^-40.5), so
// fit starts from its chance, given that the typing differs in --errors-only
// (P_miss of the typings of a differ), and writes a file that reads back.
TEST_F(TypolabExtremesTest, FitStartsFromAComplementTooSmallToTakeFromItsProbability) {
  const std::string start = "P_miss = 1e-17\nP_moveOn = 1\n";
  std::string scored = run({"score"}, start, "a\tb\na\ta\n");
  double ab = std::strtod(fieldsOf(splitLines(scored)[0])[2].c_str(), nullptr);
  double aa = std::strtod(fieldsOf(splitLines(scored)[1])[2].c_str(), nullptr);
  ASSERT_NEAR(ab, -40.5, 0.1) << scored;
  struct FitCase {
    std::vector<std::string> args;
    std::string pairs;
    double startPerPair;
  } cases[] = {{{"fit"}, "a\tb\na\ta\n", (ab + aa) / 2},
               {{"fit", "--errors-only"}, "a\tb\n", ab - std::log(1e-17)}};
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.args.back());
    writeFile(folder_.file("start"), start);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--parameters", folder_.file("start")});
    FilterResult result = runFilterOn(typolab, args, c.pairs);
    ASSERT_TRUE(result.exited && result.status == 0) << result.describe();
    EXPECT_NEAR(startPerPair(result.errors), c.startPerPair, 1e-9) << result.describe();
    writeFile(folder_.file("fitted"), result.output);
    FilterResult readBack =
        runFilterOn(typolab, {"score", "--parameters", folder_.file("fitted")}, "a\tb\n");
    EXPECT_TRUE(readBack.exited && readBack.status == 0) << result.output << readBack.describe();
  }
}

TEST_F(TypolabExtremesTest, FitNamesTheFirstLineOfAnImpossiblePair) {
  writeFile(folder_.file("start"), "P_hit = 1\n");
  FilterResult result = runFilterOn(typolab, {"fit", "--parameters", folder_.file("start")},
                                    "a\ta\nb\tb\na\tc\nc\tc\na\tb\na\tc\n");
  EXPECT_TRUE(result.exited && result.status == 2) << result.describe();
  EXPECT_EQ(result.errors,
            "typolab: input line 3: a pair impossible under the start parameters (its chance is 0, "
            "or below the range of double)\n");
  EXPECT_EQ(result.output, "");
}

}  // namespace

}  // namespace typosim
