// Parameters that make no sense as probabilities still make a program that
// works: after each, every command finishes and prints only its own kinds of
// line.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/article_files.h"
#include "testing/program_fixture.h"
#include "testing/text_lines.h"

namespace typosim {

namespace {

const std::string number = R"(-?(nan|inf|\d+(\.\d+)?(e[+-]\d{3,})?))";

// Every whole line that the menu, the dialogs, the displays and the demos print.
const std::regex fixedLine(
    "|\\*{52}|\\*{57}|\\*\\*  MENU:\\(press a character to select an option\\)  \\*\\*"
    "|Q\\. \\[QUIT\\]     Quit\\.|\\*{13}\t(Demos of the Models|Setting Parameters)\t\\*{9}"
    "|[KSABXYZ]\\. .*|Your choice is: .|\\[QUIT\\]:"
    "|Parameter values of the (keyboard|spelling) model:"
    "|   (P_hit  |P_miss |deg_kb |P_repeat  |P_moveOn  |deg_sp )= " +
    number +
    "|.* done\\.|Press any key to continue\\.?|Press space to continue\\."
    "|Reset the parameters of the (spelling|keyboard) model:|Reset (P_moveOn|P_hit), .*"
    "|   (from the current|the right character|skipping from the current) .*"
    "|(P_moveOn|P_hit|deg_sp|deg_kb) = |Automatically reset .*|(P_repeat|P_miss) = " +
    number +
    "|Do you want to change the deg_(sp|kb)\\? \\(y or n\\)|Reset deg_(sp|kb), .*"
    "|\\[(Keyboard|Spelling) model demo.*|Test the correctness.*|show the probabilities.*"
    "|when mentally.*|Consider the .*|Demonstrate .*|after the transition.*|Show the transition.*"
    "|We use special character.*"
    "|Probability distribution (regarding|over) |The sum of probabilit(y distribution|ies) over "
    "|all possible resulting characters when trying to type '?[a-z]?"
    "|[a-z]' has been verified as " +
    number + "|\tPr\\[Char=[a-z]\\|State=[a-z]\\]=" + number +
    "|all possible next states given that (the current state is |CurrentState=)[a-z_]"
    "|\tPr\\[NextState=[a-z_]\\|CurrentState=[a-z]\\]=" +
    number + "|is verified as " + number + "|\tPr\\[State=[a-z]\\]=" + number +
    "|all possible states after the first transition"
    "|has been verified as " +
    number +
    "|\\[(10|[1-9])\\]: get \"[a-z]*\" while trying to type \"(a|his)\""
    "|\\[Now typing the whole Talvo vision article (twice|into)\\]:"
    "|\\[_[12]_CorruptedTalvoVision1\\.txt\\]|Simulate the typing of this word:[a-zA-Z,.]+");

// A line of typing: prompts and keys pressed, ended by a trace or a warning.
const std::regex typingLine(
    "(Now give me a character to type for 10 times:"
    "|Now give me a word \\(upto 20 characters\\) to type \\(10 times\\):|'[a-z]' pressed, )*"
    "(The output buffer is out of space\\."
    "|Current state:[a-zA-Z,.],\\d+ The next state: (The final state|[a-zA-Z,.],\\d+)"
    "|Something is wrong with a random sampleing"
    "|The sum of all probabilities in the table is " +
    number +
    "|The simulated 1D keyboard only supports the English alphbet"
    "|\\[[a-z,.]\\]:Wrong:Sum of all probabilities is not 1\\.0, but" +
    number + ")?");

struct OddCase {
  const char* name;
  const char* setting;  // the keys and replies that set the parameter
};

void PrintTo(const OddCase& c, std::ostream* os) { *os << c.name; }

class OddParametersTest : public ProgramTest, public ::testing::WithParamInterface<OddCase> {};

TEST_P(OddParametersTest, EveryCommandFinishesWithItsOwnLines) {
  writeFile(path(articleFileName), "his right\nTalvo, vision.\n");
  std::string script = std::string(GetParam().setting) + "k" + std::string(28, ' ') + "s" +
                       std::string(14, ' ') + "aa\nhis\n?" + "b ?" + "q";
  std::string output = run(script);
  ASSERT_GE(output.size(), 8u);
  EXPECT_EQ("[QUIT]:\n", output.substr(output.size() - 8));
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_TRUE(std::regex_match(line, fixedLine) || std::regex_match(line, typingLine))
        << "unexpected line: " << line;
  }
  for (const char* name : {firstCorruptedFileName, secondCorruptedFileName}) {
    std::vector<std::string> typed = splitLines(readFile(path(name)));
    for (const std::string& word : typed) EXPECT_TRUE(isTypedWord(word)) << word;
    EXPECT_EQ(4u, typed.size()) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, OddParametersTest,
    ::testing::Values(OddCase{"MoveOnZero", "x0\nn?"}, OddCase{"MoveOnNegative", "x-1\nn?"},
                      OddCase{"MoveOnAboveOne", "x2\nn?"}, OddCase{"MoveOnHuge", "x1e308\nn?"},
                      OddCase{"MoveOnTiny", "x1e-308\nn?"}, OddCase{"DegSpZero", "x0.8\ny0\n?"},
                      OddCase{"DegSpNegative", "x0.8\ny-2\n?"},
                      OddCase{"DegSpHuge", "x0.8\ny1e308\n?"},
                      OddCase{"DegSpTiny", "x0.8\ny1e-308\n?"}, OddCase{"HitZero", "y0\nn?"},
                      OddCase{"HitNegative", "y-1\nn?"}, OddCase{"HitAboveOne", "y2\nn?"},
                      OddCase{"HitHuge", "y1e308\nn?"}, OddCase{"HitTiny", "y1e-308\nn?"},
                      OddCase{"DegKbZero", "y0.6\ny0\n?"}, OddCase{"DegKbNegative", "y0.6\ny-2\n?"},
                      OddCase{"DegKbHalf", "y0.6\ny0.5\n?"},
                      OddCase{"DegKbHuge", "y0.6\ny1e308\n?"},
                      OddCase{"DegKbTiny", "y0.6\ny1e-308\n?"}),
    [](const ::testing::TestParamInfo<OddCase>& info) { return info.param.name; });

}  // namespace

}  // namespace typosim
