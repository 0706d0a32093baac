// Tests of the parameter display and of the two reset dialogs, driven by a
// script of replies and keys.
#include "app/parameter_dialogs.h"

#include <cstdlib>
#include <iostream>
#include <string>

#include "app/program_draws.h"
#include "console/console_input.h"
#include "gtest/gtest.h"
#include "models/parameters.h"
#include "testing/captured_output.h"
#include "testing/expected_texts.h"
#include "testing/scripted_input.h"

namespace typosim {

namespace {

const ModelParameters kDefaults = defaultModelParameters;
const std::string kNotANumber = expected::notANumber;

// The program's record starts and ends at the defaults.
class ParametersTest : public ScriptedInputTest {
 protected:
  // The record is a single static object shared by the tests in this process, so values left by
  // one test would reach the next without this reset. The base fixture is set up first and torn
  // down last.
  void SetUp() override {
    ScriptedInputTest::SetUp();
    restoreDefaultParameters();
  }
  void TearDown() override {
    restoreDefaultParameters();
    ScriptedInputTest::TearDown();
  }
  static void restoreDefaultParameters() { programDraws().parameters = defaultModelParameters; }
};

ModelParameters& programParameters() { return programDraws().parameters; }

// The comparison is exact, so expected values must be written with the arithmetic the dialogs use:
// 1 - 0.7 and 0.3 differ in their last bits as doubles. EXPECT_EQ does not stop the test, so one
// run reports every field that differs.
void expectParameters(const ModelParameters& expected) {
  EXPECT_EQ(programParameters().P_repeat, expected.P_repeat);
  EXPECT_EQ(programParameters().P_moveOn, expected.P_moveOn);
  EXPECT_EQ(programParameters().deg_sp, expected.deg_sp);
  EXPECT_EQ(programParameters().P_hit, expected.P_hit);
  EXPECT_EQ(programParameters().P_miss, expected.P_miss);
  EXPECT_EQ(programParameters().deg_kb, expected.deg_kb);
}

struct DisplayCase {
  ModelParameters parameters;
  void (*display)();
  std::string expected;
};

// The record is written directly, without a dialog, so that values outside the usual range can be
// shown: a P_hit of 1.5 with P_miss -0.5 prints as it is. The braces list P_repeat, P_moveOn,
// deg_sp, P_hit, P_miss and deg_kb in that order, and small or large numbers are expected with a
// three-digit exponent, as in 1e-005.
TEST_F(ParametersTest, DisplaysShowThreeLabelledValues) {
  const DisplayCase cases[] = {
      {kDefaults, displayKeyboardParameters, expected::keyboardParameters("0.6", "0.4", "2")},
      {kDefaults, displaySpellingParameters, expected::spellingParameters("0.2", "0.8", "2")},
      {{0.2, 0.8, 2.0, 1.5, 1 - 1.5, 0.00001},
       displayKeyboardParameters,
       expected::keyboardParameters("1.5", "-0.5", "1e-005")},
      {{1 - 0.7, 0.7, 1e6, 0.6, 0.4, 2.0},
       displaySpellingParameters,
       expected::spellingParameters("0.3", "0.7", "1e+006")},
  };
  for (const DisplayCase& c : cases) {
    SCOPED_TRACE(c.expected);
    programParameters() = c.parameters;
    CapturedOutput output;
    c.display();
    EXPECT_EQ(output.text(), c.expected);
  }
}

// In a script a number reply ends with a newline, but a key is a single character without one.
// "0.7\ny3\n" is thus the probability 0.7, the key y and the degree 3.
struct DialogCase {
  void (*dialog)();
  const char* script;
  std::string transcript;
  ModelParameters after;
};

// After a refused reply the complement is still computed anew. In the "x\nY" case P_moveOn stays
// 0.8 and P_repeat becomes 1 - 0.8, which is not the same double as the default 0.2. The capital Y
// also shows that only a lower-case y leads on to the degree.
TEST_F(ParametersTest, DialogsPrintTheirTranscriptAndStoreTheReplies) {
  using expected::keyboardDialog;
  using expected::spellingDialog;
  const std::string kKeyboardDegree = expected::keyboardDegreeQuestion();
  const std::string kSpellingDegree = expected::spellingDegreeQuestion();
  const DialogCase cases[] = {
      {resetKeyboardParameters,
       "0.7\nn",
       keyboardDialog("", "0.3"),
       {0.2, 0.8, 2.0, 0.7, 1 - 0.7, 2.0}},
      {resetKeyboardParameters,
       "1.5\nn",
       keyboardDialog("", "-0.5"),
       {0.2, 0.8, 2.0, 1.5, -0.5, 2.0}},
      {resetKeyboardParameters,
       "0.7\ny3\n",
       keyboardDialog("", "0.3") + kKeyboardDegree,
       {0.2, 0.8, 2.0, 0.7, 1 - 0.7, 3.0}},
      {resetKeyboardParameters,
       "abc def\nn",
       keyboardDialog(kNotANumber, "0.4"),
       {0.2, 0.8, 2.0, 0.6, 1 - 0.6, 2.0}},
      {resetKeyboardParameters,
       "0.7\nY",
       keyboardDialog("", "0.3"),
       {0.2, 0.8, 2.0, 0.7, 1 - 0.7, 2.0}},
      {resetKeyboardParameters,
       "0.7abc\ny",
       keyboardDialog("", "0.3") + kKeyboardDegree + kNotANumber,
       {0.2, 0.8, 2.0, 0.7, 1 - 0.7, 2.0}},
      {resetSpellingParameters,
       "0.7\nn",
       spellingDialog("", "0.3"),
       {1 - 0.7, 0.7, 2.0, 0.6, 0.4, 2.0}},
      {resetSpellingParameters,
       "0.9\ny0.5\n",
       spellingDialog("", "0.1") + kSpellingDegree,
       {1 - 0.9, 0.9, 0.5, 0.6, 0.4, 2.0}},
      {resetSpellingParameters,
       "0\ny-1\n",
       spellingDialog("", "1") + kSpellingDegree,
       {1.0, 0.0, -1.0, 0.6, 0.4, 2.0}},
      {resetSpellingParameters,
       "x\nY",
       spellingDialog(kNotANumber, "0.2"),
       {1 - 0.8, 0.8, 2.0, 0.6, 0.4, 2.0}},
  };
  for (const DialogCase& c : cases) {
    SCOPED_TRACE(c.script);
    // Each case names all six fields, and those its dialog leaves alone are expected at their
    // defaults, so the changes of the case before must be undone.
    restoreDefaultParameters();
    useScriptedInput(c.script);
    CapturedOutput output;
    c.dialog();
    EXPECT_EQ(output.text(), c.transcript);
    expectParameters(c.after);
  }
}

// The keyboard dialog refuses "abc" and ends on n; the spelling dialog must then read 0.7, not a
// remainder of the refused line. P_hit stays 0.6 and P_moveOn becomes 0.7.
TEST_F(ParametersTest, DialogAfterANonNumberTakesANewReply) {
  useScriptedInput("abc\nn0.7\nn");
  CapturedOutput output;
  resetKeyboardParameters();
  resetSpellingParameters();
  expectParameters({1 - 0.7, 0.7, 2.0, 0.6, 0.4, 2.0});
}

TEST_F(ParametersTest, EndOfInputAtTheQuestionCallsTheHandler) {
  useScriptedInput("0.7\n");
  CapturedOutput output;
  EXPECT_THROW(resetKeyboardParameters(), EndOfInput);
  // The probability is stored before the question is asked, so 0.7 remains even though the
  // exception cuts the dialog short.
  EXPECT_EQ(programParameters().P_hit, 0.7);
}

}  // namespace

}  // namespace typosim
