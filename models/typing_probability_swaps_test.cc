// The passes over a prepared word with swaps, inserted keys and on a
// physical keyboard: the swap and the inserted key in the most likely path,
// and the chance of typing anything but the word against brute force (every
// path of states: testing/path_brute_force).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "models/channel_tables.h"
#include "models/keyboard_layout.h"
#include "models/typing_probability.h"
#include "models/typist_parameters.h"
#include "testing/path_brute_force.h"

namespace typosim {

namespace {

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

TypistParameters inserting(TypistParameters typist, double P_insert) {
  typist.insert.P_insert = P_insert;
  return typist;
}

bool near(double a, double b) { return std::fabs(a - b) <= 1e-12 * std::fabs(b); }

// A swap shows as a step back by one in the most likely path.
TEST(TypingProbabilitySwapsTest, TheSwapShowsInTheMostLikelyPath) {
  TypistParameters parameters = typist(0.9, 0.9, 0.1, true);
  StatePath path = mostLikelyStates(parameters, "the", "teh", TableFlavour::kModel);
  EXPECT_EQ(path.states, (std::vector<int>{0, 2, 1}));
  parameters.P_swap = 0.0;
  path = mostLikelyStates(parameters, "the", "teh", TableFlavour::kModel);
  EXPECT_TRUE(std::is_sorted(path.states.begin(), path.states.end()));
}

// An inserted key shows in the most likely path as the letter stayed on,
// -1 - s.
TEST(TypingProbabilitySwapsTest, TheInsertedKeyShowsInTheMostLikelyPath) {
  TypistParameters parameters = inserting(typist(0.95, 0.95, 0.0, true), 0.05);
  StatePath path = mostLikelyStates(parameters, "the", "thre", TableFlavour::kModel);
  EXPECT_EQ(path.states, (std::vector<int>{0, 1, insertedKeyState(1), 2}));
  parameters.insert.P_insert = 0.0;
  path = mostLikelyStates(parameters, "the", "thre", TableFlavour::kModel);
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
          WordTables tables = wordTablesOf(parameters, word, TableFlavour::kModel);
          double other = 0.0;
          for (const std::string& typed : stringsOver("abcdefghijklmnopqrstuvwxyz", n)) {
            if (typed != word) other += pathsTyping(tables, typed).sum;
          }
          TrellisTables prepared;
          prepareWord(channel, word.c_str(), &prepared);
          EXPECT_TRUE(near(probabilityOfOtherTyping(prepared, word.c_str()), other))
              << probabilityOfOtherTyping(prepared, word.c_str()) << " " << other;
        }
      }
    }
  }
  for (const TypistParameters& parameters :
       {typist(0.6, 0.8, 0.1, false), typist(0.9, 0.7, 0.0, true),
        inserting(typist(0.6, 0.8, 0.1, false), 0.1),
        inserting(typist(0.9, 0.7, 0.0, true), 0.3)}) {
    ChannelTables channel;
    startChannelTables(parameters, TableFlavour::kModel, &channel);
    // An inserted key can type the word itself: "aab" as a, a early, b.
    for (std::string word : {"a", "eel", "aab", "typewriter"}) {
      TrellisTables prepared;
      prepareWord(channel, word.c_str(), &prepared);
      double left = -std::expm1(logProbabilityOfTyping(prepared, word.c_str()));
      EXPECT_TRUE(near(probabilityOfOtherTyping(prepared, word.c_str()), left)) << word;
    }
  }
}

}  // namespace

}  // namespace typosim
