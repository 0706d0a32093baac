// The K and S demonstrations through the built program: their whole output,
// built here from the expected values of each table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "testing/expected_texts.h"
#include "testing/model_reference.h"
#include "testing/program_fixture.h"

namespace typosim {

namespace {

// Rebuilds the console text of the k and s commands from literal probability strings and compares
// it with what the built program prints. The builders nest: a box of stars, a table per state,
// then a whole demonstration, with a pause prompt wherever a key is awaited. Each test sends the
// command, the keys for the pauses and q. The comparison is by character, so spacing and number
// format count too.
const std::string stars57(57, '*');
const std::string pause = "\nPress space to continue.\n";
const char* const alphabet = "abcdefghijklmnopqrstuvwxyz";

std::string bannerBox(const std::vector<std::string>& lines) {
  std::string text = "\n\n" + stars57 + "\n";
  for (const std::string& line : lines) text += line + "\n";
  return text + stars57 + "\n";
}

// One keyboard table of K, its rows given by `valueAt` (a text per distance).
std::string keyboardTable(char s, const std::vector<std::string>& valueAt) {
  std::string text =
      "Probability distribution regarding \n"
      "all possible resulting characters when trying to type " +
      std::string(1, s) + "\n";
  for (const char* c = alphabet; *c; ++c) {
    // Ring distances run from 0 to 13, so valueAt needs 14 entries; for s = 'a', both b and z
    // print valueAt[1].
    text += "\tPr[Char=" + std::string(1, *c) + "|State=" + std::string(1, s) +
            "]=" + valueAt[ringDistance(*c, s)] + "\n";
  }
  return text +
         "The sum of probability distribution over \n"
         "all possible resulting characters when trying to type '\n" +
         std::string(1, s) + "' has been verified as 1\n\n" + pause;
}

std::string keyboardDemo(const std::vector<std::string>& valueAt) {
  std::string text =
      bannerBox({"Test the correctness of the keyboard model implementation, and",
                 "show the probabilities of generating (touching) various characters",
                 "when mentally you are in a state of trying to type something."}) +
      pause;
  // With the box above, this makes 27 pauses, one per letter and one before them, and a run must
  // send a key for each.
  for (const char* s = alphabet; *s; ++s) text += keyboardTable(*s, valueAt);
  return text + "\n\n";
}

// One transition table of S: `word` holds the letters and '_', `values` the
// printed entries from state i.
std::string transitionTable(const std::string& word, int i,
                            const std::vector<std::string>& values) {
  std::string from(1, word[i]);
  std::string text =
      "Probability distribution over \n"
      "all possible next states given that the current state is " +
      from + "\n";
  // The loop includes the '_' column, so values needs one entry more than the word has letters.
  for (size_t j = 0; j < word.size(); ++j) {
    text += "\tPr[NextState=" + std::string(1, word[j]) + "|CurrentState=" + from +
            "]=" + values[j] + "\n";
  }
  return text +
         "The sum of probabilities over \n"
         "all possible next states given that CurrentState=" +
         from + "\nis verified as 1\n\n" + pause;
}

std::string transitionBanner(const std::string& firstLine) {
  // stars57 among the lines draws a third row of stars, splitting the box into heading and
  // explanation.
  return bannerBox({firstLine, "Show the transition probabilities when spelling the word.", stars57,
                    "Demonstrate transition probabilities from current state to the next state.",
                    "We use special character '_' to represent the special final state F."}) +
         pause;
}

std::string spellingCommand() {
  // A state repeats with 0.2, and the later states share 0.8, each weighing half of the one
  // before. From h the weights 4:2:1 give 0.8 * 4/7 = 0.457143; earlier states get 0.
  const std::vector<std::vector<std::string>> his = {{"0.2", "0.457143", "0.228571", "0.114286"},
                                                     {"0", "0.2", "0.533333", "0.266667"},
                                                     {"0", "0", "0.2", "0.8"}};
  const std::vector<std::vector<std::string>> right = {
      {"0.2", "0.412903", "0.206452", "0.103226", "0.0516129", "0.0258065"},
      {"0", "0.2", "0.426667", "0.213333", "0.106667", "0.0533333"},
      {"0", "0", "0.2", "0.457143", "0.228571", "0.114286"},
      {"0", "0", "0", "0.2", "0.533333", "0.266667"},
      {"0", "0", "0", "0", "0.2", "0.8"}};
  std::string text = expected::spellingParameters("0.2", "0.8", "2") +
                     "[Spelling model demo, PART I]:\n" +
                     transitionBanner("Consider the 3-character word \"his\" ");
  for (int i = 0; i < 3; ++i) text += transitionTable("his_", i, his[i]);
  text += transitionBanner("Consider the 5-character word \"right\" ");
  for (int i = 0; i < 5; ++i) text += transitionTable("right_", i, right[i]);
  // The first state has no repeat share, so the whole probability splits 4:2:1, giving 4/7 =
  // 0.571429 for h.
  text += expected::banner("[Spelling model demo: state-transition probabilities]") +
          "[Spelling model demo, PART II]:\n" +
          bannerBox({"Consider the 3-character word \"his\" ",
                     "Demonstrate the probability distribution over the possible cognitive states",
                     "after the transition from the special initial state I."}) +
          pause +
          "\tPr[State=h]=0.571429\n\tPr[State=i]=0.285714\n\tPr[State=s]=0.142857\n"
          "The sum of probability distribution over \n"
          "all possible states after the first transition\n"
          "has been verified as 1\n\n" +
          pause;
  return text + expected::banner("[Spelling model demo: initial-state probabilities]");
}

using DemosPipeTest = ProgramTest;

TEST_F(DemosPipeTest, KeyboardDemoPrintsEveryTableAtTheDefaults) {
  // Entry d belongs to ring distance d. The hit takes 0.6 and the misses share 0.4 by weights 1/2,
  // 1/4 and so on; distances 1 to 12 occur twice and 13 once, so the weights sum to about 1.99963
  // and the first miss gets 0.4 * 0.5 / 1.99963 = 0.100018.
  const std::vector<std::string> valueAt = {
      "0.6",         "0.100018",     "0.0500092",    "0.0250046",   "0.0125023",
      "0.00625114",  "0.00312557",   "0.00156279",   "0.000781393", "0.000390697",
      "0.000195348", "9.76741e-005", "4.88371e-005", "2.44185e-005"};
  std::string keys(28, ' ');
  EXPECT_EQ(expected::menu() + "k\n" + expected::keyboardParameters("0.6", "0.4", "2") +
                "[Keyboard model demo]:\n" + keyboardDemo(valueAt) +
                expected::banner("[Keyboard model demo]") + expected::menu() + "q\n[QUIT]:\n",
            run("k" + keys + "q"));
}

TEST_F(DemosPipeTest, KeyboardDemoShowsTheTablesOfNewParameters) {
  std::vector<std::string> valueAt(14, "0");
  valueAt[0] = "1";
  // Keys other than space must pass the pauses too.
  std::string keys(28, 'x');
  std::string output = run("y1\nn?k" + keys + "q");
  std::string demo = expected::keyboardParameters("1", "0", "2") + "[Keyboard model demo]:\n" +
                     keyboardDemo(valueAt);
  // The parameter dialogue also prints, so the demonstration is searched for within the output.
  EXPECT_NE(std::string::npos, output.find(demo)) << "raw output:\n" << output;
}

TEST_F(DemosPipeTest, SpellingDemoPrintsTransitionThenInitialTables) {
  // Twelve of these keys answer the pauses built in spellingCommand: 1 + 3 for his, 1 + 5 for
  // right and 2 in part II.
  std::string keys(14, ' ');
  EXPECT_EQ(expected::menu() + "s\n" + spellingCommand() + expected::menu() + "q\n[QUIT]:\n",
            run("s" + keys + "q"));
}

}  // namespace

}  // namespace typosim
