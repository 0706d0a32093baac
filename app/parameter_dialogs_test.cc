// Tests of the parameter display and of the two reset dialogs, driven by a
// script of replies and keys.
#include "app/parameter_dialogs.h"

#include <cstdlib>
#include <iostream>
#include <string>

#include "console/channels.h"
#include "gtest/gtest.h"
#include "models/parameters.h"
#include "testing/capture.h"

namespace {

const ModelParameters kDefaults = defaultModelParameters;
const char kNotANumber[] = "That is not a number; the value stays as it was.\n";

using ParametersTest = ScriptedInputTest;

void expectParameters(const ModelParameters& expected) {
  EXPECT_EQ(modelParameters.P_repeat, expected.P_repeat);
  EXPECT_EQ(modelParameters.P_moveOn, expected.P_moveOn);
  EXPECT_EQ(modelParameters.deg_sp, expected.deg_sp);
  EXPECT_EQ(modelParameters.P_hit, expected.P_hit);
  EXPECT_EQ(modelParameters.P_miss, expected.P_miss);
  EXPECT_EQ(modelParameters.deg_kb, expected.deg_kb);
}

struct DisplayCase {
  ModelParameters parameters;
  void (*display)();
  const char* expected;
};

TEST_F(ParametersTest, DisplaysShowThreeLabelledValues) {
  const DisplayCase cases[] = {
      {kDefaults, displayKeyboardParameters,
       "\nParameter values of the keyboard model:\n"
       "   P_hit  = 0.6\n   P_miss = 0.4\n   deg_kb = 2\n\n"},
      {kDefaults, displaySpellingParameters,
       "\nParameter values of the spelling model:\n"
       "   P_repeat  = 0.2\n   P_moveOn  = 0.8\n   deg_sp = 2\n\n"},
      {{0.2, 0.8, 2.0, 1.5, 1 - 1.5, 0.00001},
       displayKeyboardParameters,
       "\nParameter values of the keyboard model:\n"
       "   P_hit  = 1.5\n   P_miss = -0.5\n   deg_kb = 1e-005\n\n"},
      {{1 - 0.7, 0.7, 1e6, 0.6, 0.4, 2.0},
       displaySpellingParameters,
       "\nParameter values of the spelling model:\n"
       "   P_repeat  = 0.3\n   P_moveOn  = 0.7\n   deg_sp = 1e+006\n\n"},
  };
  for (const DisplayCase& c : cases) {
    SCOPED_TRACE(c.expected);
    modelParameters = c.parameters;
    CapturedOutput output;
    c.display();
    EXPECT_EQ(output.text(), c.expected);
  }
}

// The texts of a keyboard dialog up to the prompt, from the prompt to the
// question (around the complement printed), and after "y".
const char kKeyboardOpening[] =
    "\nReset the parameters of the keyboard model:\n\n"
    "Reset P_hit, the probability of hitting\n"
    "   the right character wanted on the keyboard:\n"
    "P_hit = ";
std::string keyboardMiddle(const char* complement) {
  return std::string("\nAutomatically reset P_miss to 1-P_hit\nP_miss = ") + complement +
         "\n\nDo you want to change the deg_kb? (y or n)\n";
}
const char kKeyboardDegree[] =
    "Reset deg_kb, the power coefficient governing the probability of \n"
    "   skipping from the current cognitive state to other states:\n"
    "deg_kb = ";

const char kSpellingOpening[] =
    "\nReset the parameters of the spelling model:\n\n"
    "Reset P_moveOn, the probability of moving on\n"
    "   from the current cognitive state to other states:\n"
    "P_moveOn = ";
std::string spellingMiddle(const char* complement) {
  return std::string("\nAutomatically reset P_repeat to 1-P_moveOn\nP_repeat = ") + complement +
         "\n\nDo you want to change the deg_sp? (y or n)\n";
}
const char kSpellingDegree[] =
    "Reset deg_sp, the power coefficient governing the probability of \n"
    "   skipping from the current cognitive state to other states:\n"
    "deg_sp = ";

struct DialogCase {
  void (*dialog)();
  const char* script;
  std::string transcript;
  ModelParameters after;
};

TEST_F(ParametersTest, DialogsPrintTheirTranscriptAndStoreTheReplies) {
  const std::string keyboard = kKeyboardOpening;
  const std::string spelling = kSpellingOpening;
  const DialogCase cases[] = {
      {resetKeyboardParameters,
       "0.7\nn",
       keyboard + keyboardMiddle("0.3"),
       {0.2, 0.8, 2.0, 0.7, 1 - 0.7, 2.0}},
      {resetKeyboardParameters,
       "1.5\nn",
       keyboard + keyboardMiddle("-0.5"),
       {0.2, 0.8, 2.0, 1.5, -0.5, 2.0}},
      {resetKeyboardParameters,
       "0.7\ny3\n",
       keyboard + keyboardMiddle("0.3") + kKeyboardDegree,
       {0.2, 0.8, 2.0, 0.7, 1 - 0.7, 3.0}},
      {resetKeyboardParameters,
       "abc def\nn",
       keyboard + kNotANumber + keyboardMiddle("0.4"),
       {0.2, 0.8, 2.0, 0.6, 1 - 0.6, 2.0}},
      {resetKeyboardParameters,
       "0.7\nY",
       keyboard + keyboardMiddle("0.3"),
       {0.2, 0.8, 2.0, 0.7, 1 - 0.7, 2.0}},
      {resetKeyboardParameters,
       "0.7abc\ny",
       keyboard + keyboardMiddle("0.3") + kKeyboardDegree + kNotANumber,
       {0.2, 0.8, 2.0, 0.7, 1 - 0.7, 2.0}},
      {resetSpellingParameters,
       "0.7\nn",
       spelling + spellingMiddle("0.3"),
       {1 - 0.7, 0.7, 2.0, 0.6, 0.4, 2.0}},
      {resetSpellingParameters,
       "0.9\ny0.5\n",
       spelling + spellingMiddle("0.1") + kSpellingDegree,
       {1 - 0.9, 0.9, 0.5, 0.6, 0.4, 2.0}},
      {resetSpellingParameters,
       "0\ny-1\n",
       spelling + spellingMiddle("1") + kSpellingDegree,
       {1.0, 0.0, -1.0, 0.6, 0.4, 2.0}},
      {resetSpellingParameters,
       "x\nY",
       spelling + kNotANumber + spellingMiddle("0.2"),
       {1 - 0.8, 0.8, 2.0, 0.6, 0.4, 2.0}},
  };
  for (const DialogCase& c : cases) {
    SCOPED_TRACE(c.script);
    restoreDefaultParameters();
    useScriptedInput(c.script);
    CapturedOutput output;
    c.dialog();
    EXPECT_EQ(output.text(), c.transcript);
    expectParameters(c.after);
  }
}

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
  EXPECT_EQ(modelParameters.P_hit, 0.7);
}

}  // namespace
