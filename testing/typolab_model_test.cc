// typolab type against the model: the frequencies of its typings match the
// realised probabilities of the noisy-channel library, and its trace tells
// each word's path and chance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "models/keyboard_layout.h"
#include "models/parameters.h"
#include "models/typing_probability.h"
#include "models/typist_parameters.h"
#include "testing/filter_run.h"
#include "testing/temp_folder.h"
#include "testing/text_lines.h"

namespace typosim {

namespace {

const std::string typolab = TYPOLAB_BINARY;

struct ParameterSet {
  const char* name;
  const char* file;
  TypistParameters record;
  const char* word = "ThE";  // the word the frequencies are counted for
};

// A typist on the ring who drops two doubles in five, and swaps.
TypistParameters doubleDropper() {
  TypistParameters typist;
  typist.P_undouble = 0.4;
  typist.P_swap = 0.1;
  return typist;
}

// A typist on QWERTY who swaps one move in five.
TypistParameters qwertySwapper() {
  TypistParameters typist = TypistParameters({0.2, 0.8, 2, 0.85, 1 - 0.85, 2});
  typist.P_swap = 0.2;
  typist.keyboard.name = "qwerty";
  typist.keyboard.ring = false;
  typist.keyboard.layout = usQwertyLayout();
  return typist;
}

// A typist who inserts a key before one step in six from a letter with a
// next letter: swapping as qwertySwapper when `swaps`, otherwise on the ring.
TypistParameters inserter(bool swaps) {
  TypistParameters typist =
      swaps ? qwertySwapper() : TypistParameters({0.2, 0.8, 2, 0.85, 1 - 0.85, 2});
  typist.insert.P_insert = 0.15;
  typist.insert.next = 0.5;
  typist.insert.near = 0.25;
  typist.insert.table = 0.25;
  for (double& key : typist.insert.keys) key = 0.0;
  typist.insert.keys['q' - 'a'] = 0.75;
  typist.insert.keys['x' - 'a'] = 0.25;
  return typist;
}

const char* const insertedKeysLines =
    "P_insert = 0.15\ninsert_next = 0.5\ninsert_near = 0.25\ninsert_table = 0.25\n"
    "insert_keys = 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0.75 0 0 0 0 0 0 0.25 0 0\n";

// A typist who drops doubles, inserts keys and swaps, on QWERTY.
TypistParameters doubleDroppingInserter() {
  TypistParameters typist = inserter(true);
  typist.P_undouble = 0.4;
  return typist;
}

const std::string insertingFile = std::string("P_hit = 0.85\n") + insertedKeysLines;
const std::string insertingSwapperFile =
    std::string("P_hit = 0.85\nP_swap = 0.2\nlayout = qwerty\n") + insertedKeysLines;
const std::string doubleDroppingInserterFile =
    std::string("P_hit = 0.85\nP_swap = 0.2\nP_undouble = 0.4\nlayout = qwerty\n") +
    insertedKeysLines;

const ParameterSet parameterSets[] = {
    {"Defaults", "", TypistParameters()},
    {"WildAnyKey", "P_hit = 0.3\ndeg_kb = 1\n", TypistParameters({0.2, 0.8, 2, 0.3, 0.7, 1})},
    {"CarefulSkipping", "P_hit = 0.85\ndeg_kb = 3\nP_moveOn = 0.7\ndeg_sp = 1.5\n",
     TypistParameters({1 - 0.7, 0.7, 1.5, 0.85, 1 - 0.85, 3})},
    {"QwertySwapping", "P_hit = 0.85\nP_swap = 0.2\nlayout = qwerty\n", qwertySwapper()},
    {"DroppingDoubles", "P_undouble = 0.4\nP_swap = 0.1\n", doubleDropper(), "BeE"},
    {"Inserting", insertingFile.c_str(), inserter(false)},
    {"QwertySwappingAndInserting", insertingSwapperFile.c_str(), inserter(true)},
    {"DroppingDoublesAndInserting", doubleDroppingInserterFile.c_str(), doubleDroppingInserter(),
     "BeE"},
};

// The realised chance that the set's typist types `typed` for `word`.
double chanceOfTyping(const ParameterSet& set, const std::string& word, const std::string& typed) {
  return std::exp(
      logProbabilityOfTyping(set.record, word.c_str(), typed.c_str(), TableFlavour::kRealised));
}

void PrintTo(const ParameterSet& set, std::ostream* out) { *out << "'" << set.file << "'"; }

// The upper alpha quantile of chi-square with `df` degrees of freedom
// (Wilson and Hilferty), z being the standard normal quantile for alpha.
double chiSquareQuantile(int df, double z) {
  double k = 2.0 / (9.0 * df);
  return df * std::pow(1 - k + z * std::sqrt(k), 3);
}

// `typed` (lower case) with the case of `word` as typing gives it.
std::string withCaseOf(const std::string& word, std::string typed) {
  bool allCapitals = true;
  for (char c : word) allCapitals = allCapitals && c >= 'A' && c <= 'Z';
  for (size_t i = 0; i < typed.size(); ++i) {
    if (allCapitals || (i < word.size() && word[i] >= 'A' && word[i] <= 'Z')) typed[i] -= 32;
  }
  return typed;
}

std::string lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(c | 0x20);
  return text;
}

class TypolabModelTest : public ::testing::TestWithParam<ParameterSet> {
 protected:
  // Runs typolab type on `input` under the set's parameters.
  FilterResult type(std::vector<std::string> args, const std::string& input) {
    writeFile(folder_.file("p"), GetParam().file);
    args.insert(args.begin(), {"type", "--parameters", folder_.file("p")});
    FilterResult result = runFilterOn(typolab, args, input);
    EXPECT_TRUE(result.exited && result.status == 0 && result.errors.empty()) << result.describe();
    return result;
  }

  TempFolder folder_{"typolab-model"};
};

// One line typed 40,000 times through --copies (a word with a doubled
// letter for the typist who drops doubles): chi-square of the
// frequencies of each typing (case included) against the realised
// probabilities, bins under 5 expected pooled with the mass never seen,
// alpha 0.001.
TEST_P(TypolabModelTest, FrequenciesMatchTheRealisedProbabilities) {
  const std::string word = GetParam().word;
  const int copies = 40000;
  FilterResult result = type({"--seed", "11", "--copies", std::to_string(copies)}, word + "\n");
  std::map<std::string, int> counts;
  for (const std::string& line : splitLines(result.output)) ++counts[line];
  double chiSquare = 0;
  double keptExpected = 0;
  int keptObserved = 0;
  int bins = 0;
  for (const auto& entry : counts) {
    std::string typed = lowered(entry.first);
    ASSERT_EQ(withCaseOf(word, typed), entry.first) << "a typing in the wrong case";
    double expected = copies * chanceOfTyping(GetParam(), lowered(word), typed);
    ASSERT_GT(expected, 0) << entry.first << " cannot be typed";
    if (expected < 5) continue;
    chiSquare += (entry.second - expected) * (entry.second - expected) / expected;
    keptExpected += expected;
    keptObserved += entry.second;
    ++bins;
  }
  double restExpected = copies - keptExpected;
  int restObserved = copies - keptObserved;
  chiSquare += (restObserved - restExpected) * (restObserved - restExpected) / restExpected;
  ASSERT_GE(bins, 5);
  EXPECT_LT(chiSquare, chiSquareQuantile(bins, 3.0902)) << bins + 1 << " bins";
}

// Each trace line: the line's number, the copy, the word, its typing as
// written, one state per typed key, and a path chance no greater than the
// chance of the typing over all paths.
TEST_P(TypolabModelTest, TraceTellsEveryTypedWord) {
  const std::string input = "Hello, TYPIST\n\n42 of them\nHello, TYPIST\n";
  writeFile(folder_.file("trace"), "stale\n");
  FilterResult result =
      type({"--seed", "3", "--copies", "2", "--trace", folder_.file("trace")}, input);
  const std::regex record(
      R"re(\{"line":(\d+),"copy":(\d),"word":"([A-Za-z]+)","typed":"([A-Za-z]+)",)re"
      R"re("states":\[([-0-9,]+)\](?:,"dropped":\[[0-9,]+\])?,"log_chance":(\S+)\})re");
  std::vector<std::string> traced = splitLines(readFile(folder_.file("trace")));
  const std::vector<std::string> words = {"Hello", "TYPIST", "Hello", "TYPIST", "of",    "them",
                                          "of",    "them",   "Hello", "TYPIST", "Hello", "TYPIST"};
  const int lines[] = {1, 1, 1, 1, 3, 3, 3, 3, 4, 4, 4, 4};
  ASSERT_EQ(words.size(), traced.size());
  std::string typedWords;
  for (size_t i = 0; i < traced.size(); ++i) {
    std::smatch match;
    ASSERT_TRUE(std::regex_match(traced[i], match, record)) << traced[i];
    EXPECT_EQ(std::to_string(lines[i]), match[1].str());
    EXPECT_EQ(std::to_string(1 + i / 2 % 2), match[2].str()) << traced[i];
    EXPECT_EQ(words[i], match[3].str());
    std::string typed = match[4].str();
    EXPECT_EQ(withCaseOf(words[i], lowered(typed)), typed);
    std::string states = match[5].str();
    EXPECT_EQ(typed.size(), static_cast<size_t>(std::count(states.begin(), states.end(), ',') + 1));
    double total = chanceOfTyping(GetParam(), lowered(words[i]), lowered(typed));
    EXPECT_LE(std::stod(match[6].str()), std::log(total) + 1e-9) << traced[i];
    typedWords += typed + " ";
  }
  std::string outputWords;
  std::string output = result.output;
  std::regex word("[A-Za-z]+");
  for (auto it = std::sregex_iterator(output.begin(), output.end(), word);
       it != std::sregex_iterator(); ++it) {
    outputWords += it->str() + " ";
  }
  EXPECT_EQ(outputWords, typedWords);
}

INSTANTIATE_TEST_SUITE_P(ParameterSets, TypolabModelTest, ::testing::ValuesIn(parameterSets),
                         [](const ::testing::TestParamInfo<ParameterSet>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace

}  // namespace typosim
