// The passes over a prepared word with swaps and on a physical keyboard,
// checked against brute force: every path of states (swaps included) of a
// short word, and every typed string up to a small length.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "models/channel_tables.h"
#include "models/keyboard_layout.h"
#include "models/sampler.h"
#include "models/spelling_model.h"
#include "models/typing_probability.h"
#include "models/typist_parameters.h"

namespace {

// The model's tables for one word, built here from the model builders and
// split by swaps: index j < size a plain move into j, size + j a swap into j.
struct WordTables {
  int n;
  std::vector<double> initial;                  // 2n - 1 entries
  std::vector<std::vector<double>> transition;  // from each state: 2n entries
  std::vector<std::vector<double>> keys;        // of each letter: 26 entries
};

std::vector<double> taken(std::vector<double> table, TableFlavour flavour) {
  if (flavour == TableFlavour::kModel) return table;
  std::vector<double> realised(table.size());
  realisedPrTable(table.data(), static_cast<int>(table.size()), realised.data());
  return realised;
}

WordTables tablesOf(const TypistParameters& typist, const std::string& word, TableFlavour flavour) {
  int n = static_cast<int>(word.size());
  WordTables tables = {n, std::vector<double>(2 * n - 1), {}, {}};
  buildInitialPrTable(typist.model, tables.initial.data(), n);
  splitSwapMoves(typist.P_swap, n, tables.initial.data(), n);
  tables.initial = taken(tables.initial, flavour);
  for (int s = 0; s < n; ++s) {
    std::vector<double> row(2 * n);
    buildTransitionPrTable(typist.model, row.data(), n + 1, s);
    splitSwapMoves(typist.P_swap, n, row.data(), n + 1);
    tables.transition.push_back(taken(row, flavour));
    std::vector<double> keys(26);
    buildChosenKeyboardPrTable(typist.model, typist.keyboard, word[s], keys.data());
    tables.keys.push_back(taken(keys, flavour));
  }
  return tables;
}

// A path: the letter each typed character attempts, and the product of
// its moves (the one to the final state included).
struct Path {
  std::vector<int> attempts;
  double moves;
};

// Follows every move from the state `landed` (-1 before the first),
// keeping the paths of at most `maxLength` characters.
void extend(const WordTables& tables, int landed, Path path, int maxLength,
            std::vector<Path>* paths) {
  int n = tables.n;
  if (landed >= 0 && path.attempts.size() > 0) {
    paths->push_back({path.attempts, path.moves * tables.transition[landed][n]});
  }
  const std::vector<double>& row = landed < 0 ? tables.initial : tables.transition[landed];
  int size = landed < 0 ? n : n + 1;
  for (int index = 0; index < static_cast<int>(row.size()); ++index) {
    if (row[index] == 0.0 || (landed >= 0 && index == n)) continue;  // n: final
    Path next = path;
    next.moves *= row[index];
    int to = index;
    if (index >= size) {  // a swap into j: j + 1 typed, then j
      int j = index - size;
      next.attempts.push_back(j + 1);
      to = j + 1;
      next.attempts.push_back(j);
    } else {
      next.attempts.push_back(to);
    }
    if (static_cast<int>(next.attempts.size()) <= maxLength)
      extend(tables, to, next, maxLength, paths);
  }
}

double chanceOf(const WordTables& tables, const Path& path, const std::string& typed) {
  double chance = path.moves;
  for (size_t i = 0; i < typed.size(); ++i) {
    chance *= tables.keys[path.attempts[i]][typed[i] - 'a'];
  }
  return chance;
}

// Every string of 1 to maxLength letters over `letters`.
std::vector<std::string> stringsOver(const std::string& letters, int maxLength) {
  std::vector<std::string> strings = {""};
  std::vector<std::string> all;
  for (int length = 1; length <= maxLength; ++length) {
    std::vector<std::string> longer;
    for (const std::string& s : strings) {
      for (char c : letters) longer.push_back(s + c);
    }
    strings = longer;
    all.insert(all.end(), strings.begin(), strings.end());
  }
  return all;
}

TypistParameters typist(double P_hit, double P_moveOn, double P_swap, bool qwerty) {
  TypistParameters typist;
  typist.model = {1.0 - P_moveOn, P_moveOn, 3.0, P_hit, 1.0 - P_hit, 2.5};
  typist.P_swap = P_swap;
  if (qwerty) {
    typist.keyboard.name = "qwerty";
    typist.keyboard.ring = false;
    typist.keyboard.layout = usQwertyLayout();
  }
  return typist;
}

bool near(double a, double b) { return std::fabs(a - b) <= 1e-12 * std::fabs(b); }

TEST(TypingProbabilitySwapsTest, PassesEqualBruteForceOverEveryPathAndString) {
  const TypistParameters typists[] = {typist(0.6, 0.8, 0.1, false), typist(0.6, 0.8, 0.3, true),
                                      typist(0.85, 0.9, 0.0, true), typist(0.5, 0.5, 0.05, true)};
  const std::string words[] = {"a", "ab", "the", "eel", "type"};
  const int maxLength = 4;
  for (const TypistParameters& parameters : typists) {
    for (TableFlavour flavour : {TableFlavour::kModel, TableFlavour::kRealised}) {
      ChannelTables channel;
      startChannelTables(parameters, flavour, &channel);
      for (const std::string& word : words) {
        SCOPED_TRACE(word + " P_swap " + std::to_string(parameters.P_swap) + " on " +
                     parameters.keyboard.name);
        WordTables tables = tablesOf(parameters, word, flavour);
        std::vector<Path> paths;
        extend(tables, -1, {{}, 1.0}, maxLength, &paths);
        PreparedWord prepared;
        prepareWord(channel, word.c_str(), &prepared);
        for (const std::string& typed : stringsOver(word + "qz", maxLength)) {
          double sum = 0.0, best = 0.0;
          std::map<std::vector<int>, double> byStates;
          for (const Path& path : paths) {
            if (path.attempts.size() != typed.size()) continue;
            double chance = chanceOf(tables, path, typed);
            sum += chance;
            best = std::max(best, chance);
            byStates[path.attempts] += chance;
          }
          double logForward = logProbabilityOfTyping(prepared, typed.c_str());
          StatePath viterbi = mostLikelyStates(prepared, typed.c_str());
          if (sum == 0.0) {
            EXPECT_EQ(logForward, -INFINITY) << typed;
            EXPECT_TRUE(viterbi.states.empty()) << typed;
            continue;
          }
          EXPECT_TRUE(near(std::exp(logForward), sum))
              << typed << " " << std::exp(logForward) << " " << sum;
          EXPECT_TRUE(near(std::exp(viterbi.logProbability), best)) << typed;
          // The states name one path (a swap and a plain path never share
          // their states), whose chance is the best.
          ASSERT_EQ(byStates.count(viterbi.states), 1u) << typed;
          EXPECT_TRUE(near(byStates[viterbi.states], best)) << typed;
        }
      }
    }
  }
}

// A swap shows as a step back by one in the most likely path.
TEST(TypingProbabilitySwapsTest, TheSwapShowsInTheMostLikelyPath) {
  TypistParameters parameters = typist(0.9, 0.9, 0.1, true);
  StatePath path = mostLikelyStates(parameters, "the", "teh", TableFlavour::kModel);
  EXPECT_EQ(path.states, (std::vector<int>{0, 2, 1}));
  parameters.P_swap = 0.0;
  path = mostLikelyStates(parameters, "the", "teh", TableFlavour::kModel);
  EXPECT_TRUE(std::is_sorted(path.states.begin(), path.states.end()));
}

// The chance of typing anything but the word, against every typed string
// of every path where the typist never repeats (so no path types more
// letters than the word has), with the word typed right all but 1e-17 of
// the time; and against 1 - P(word | word) where that keeps its digits.
TEST(TypingProbabilitySwapsTest, OtherTypingsSumToWhatTheWordLeaves) {
  for (double deg_sp : {3.0, 1e300}) {
    for (double P_swap : {0.0, 1e-9, 0.2}) {
      for (bool qwerty : {false, true}) {
        TypistParameters parameters = typist(1.0, 1.0, P_swap, qwerty);
        parameters.model.P_miss = 1e-17;
        parameters.model.deg_sp = deg_sp;
        ChannelTables channel;
        startChannelTables(parameters, TableFlavour::kModel, &channel);
        for (std::string word : {"a", "ab", "the"}) {
          SCOPED_TRACE(word + " deg_sp " + std::to_string(deg_sp) + " P_swap " +
                       std::to_string(P_swap) + " on " + parameters.keyboard.name);
          int n = static_cast<int>(word.size());
          WordTables tables = tablesOf(parameters, word, TableFlavour::kModel);
          std::vector<Path> paths;
          extend(tables, -1, {{}, 1.0}, n, &paths);
          double other = 0.0;
          for (const std::string& typed : stringsOver("abcdefghijklmnopqrstuvwxyz", n)) {
            if (typed == word) continue;
            for (const Path& path : paths) {
              if (path.attempts.size() == typed.size()) other += chanceOf(tables, path, typed);
            }
          }
          PreparedWord prepared;
          prepareWord(channel, word.c_str(), &prepared);
          EXPECT_TRUE(near(probabilityOfOtherTyping(prepared, word.c_str()), other))
              << probabilityOfOtherTyping(prepared, word.c_str()) << " " << other;
        }
      }
    }
  }
  for (const TypistParameters& parameters : {typist(0.6, 0.8, 0.1, false), typist(0.9, 0.7, 0.0, true)}) {
    ChannelTables channel;
    startChannelTables(parameters, TableFlavour::kModel, &channel);
    for (std::string word : {"a", "eel", "typewriter"}) {
      PreparedWord prepared;
      prepareWord(channel, word.c_str(), &prepared);
      double left = -std::expm1(logProbabilityOfTyping(prepared, word.c_str()));
      EXPECT_TRUE(near(probabilityOfOtherTyping(prepared, word.c_str()), left)) << word;
    }
  }
}

}  // namespace
