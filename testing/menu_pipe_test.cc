// The menu loop and the parameter dialogs, driven through pipes with a
// script of keys and reply lines; every transcript is compared whole.
#include <gtest/gtest.h>

#include <string>

#include "testing/expected_texts.h"
#include "testing/program_fixture.h"

namespace typosim {

namespace {

using expected::banner;
using expected::menu;

// The values the program starts with; a test that changes one model still expects the other one's
// default display.
const std::string defaultKeyboard = expected::keyboardParameters("0.6", "0.4", "2");
const std::string defaultSpelling = expected::spellingParameters("0.2", "0.8", "2");

class MenuPipeTest : public ProgramTest {
 protected:
  // Runs the program on `script` and checks its whole output and status 0.
  void expectTranscript(const std::string& script, const std::string& transcript) {
    // The whole output is compared, so one extra or missing character anywhere fails the test.
    EXPECT_EQ(transcript, run(script));
  }
};

TEST_F(MenuPipeTest, QuitInEitherCaseEndsAfterItsLine) {
  expectTranscript("q", menu() + "q\n[QUIT]:\n");
  // The z after Q must have no effect: the transcript ends at the quit line. The echo keeps the
  // case of the key.
  expectTranscript("Qz", menu() + "Q\n[QUIT]:\n");
}

TEST_F(MenuPipeTest, EndOfInputEndsTheRunQuietly) {
  expectTranscript("", menu());
  // In the middle of a command: the banner's key wait meets the end.
  expectTranscript("z", menu() + "z\n" + defaultKeyboard + defaultSpelling +
                            "\nDisplay of parameter values done.\nPress any key to continue.");
}

TEST_F(MenuPipeTest, DisplayShowsBothParameterSetsInEitherCase) {
  std::string z = defaultKeyboard + defaultSpelling + banner("Display of parameter values");
  // The blank and the "?" answer the two banners, which shows that any key will do there. The
  // input then ends at the third menu.
  expectTranscript("z Z?", menu() + "z\n" + z + menu() + "Z\n" + z + menu());
}

TEST_F(MenuPipeTest, UnknownKeysAreEchoedAndRejected) {
  // Holds the direct neighbours of the letter ranges, "@" and "[" around A to Z and "`" and "{"
  // around a to z, where a range check that is off by one would show, and a byte above 127.
  const std::string keys = "7@[`{ \x1b\xc8";
  std::string transcript = menu();
  // A rejected key leads straight to the next menu with no key wait; otherwise each second key
  // would be lost to a banner.
  for (char key : keys)
    transcript += std::string(1, key) + "\n" + expected::unknownCommand + menu();
  expectTranscript(keys, transcript);
}

TEST_F(MenuPipeTest, SpellingDialogStoresTheReplyAndItsComplement) {
  // 0.7 goes to P_moveOn and 1 - 0.7 = 0.3 to P_repeat. n declines a new degree, "?" answers the
  // banner, and z shows what was stored.
  expectTranscript("x0.7\nn?z?", menu() + "x\n" + expected::spellingDialog("", "0.3") +
                                     banner("Reset parameters of the spelling model") + menu() +
                                     "z\n" + defaultKeyboard +
                                     expected::spellingParameters("0.3", "0.7", "2") +
                                     banner("Display of parameter values") + menu());
}

TEST_F(MenuPipeTest, KeyboardDialogTakesANewDegreeAfterY) {
  // The first y is the command, the second the answer to the question. 1.5 is taken although it is
  // no probability, and P_miss becomes 1 - 1.5 = -0.5; the degree goes from 2 to 3.
  expectTranscript("y1.5\ny3\n?z?", menu() + "y\n" + expected::keyboardDialog("", "-0.5") +
                                        expected::keyboardDegreeQuestion() +
                                        banner("Reset parameters of the keyboard model") + menu() +
                                        "z\n" + expected::keyboardParameters("1.5", "-0.5", "3") +
                                        defaultSpelling + banner("Display of parameter values") +
                                        menu());
}

TEST_F(MenuPipeTest, OnlyLowerCaseYChangesTheDegree) {
  // Y counts as a no: the degree question does not appear, the next key already answers the
  // banner, and the degree stays 2.
  expectTranscript("x0.5\nY?z?", menu() + "x\n" + expected::spellingDialog("", "0.5") +
                                     banner("Reset parameters of the spelling model") + menu() +
                                     "z\n" + defaultKeyboard +
                                     expected::spellingParameters("0.5", "0.5", "2") +
                                     banner("Display of parameter values") + menu());
}

TEST_F(MenuPipeTest, ANonNumberKeepsTheValueAndLaterRepliesStillWork) {
  // After "abc" is refused, P_repeat is printed from the kept value, 0.2. The refused line must be
  // used up, or its letters would answer the y/n question. The second dialog then takes 0.6 and
  // stores 0.4 beside it.
  expectTranscript("xabc\nn?x0.6\nn?z?",
                   menu() + "x\n" + expected::spellingDialog(expected::notANumber, "0.2") +
                       banner("Reset parameters of the spelling model") + menu() + "x\n" +
                       expected::spellingDialog("", "0.4") +
                       banner("Reset parameters of the spelling model") + menu() + "z\n" +
                       defaultKeyboard + expected::spellingParameters("0.4", "0.6", "2") +
                       banner("Display of parameter values") + menu());
}

TEST_F(MenuPipeTest, ANumberBeyondRangeKeepsTheValue) {
  // 1e999 is well formed but above the largest double, about 1.8e308, so it gets the same notice
  // as letters do, and P_miss stays 0.4.
  expectTranscript("y1e999\nn?z?", menu() + "y\n" +
                                       expected::keyboardDialog(expected::notANumber, "0.4") +
                                       banner("Reset parameters of the keyboard model") + menu() +
                                       "z\n" + defaultKeyboard + defaultSpelling +
                                       banner("Display of parameter values") + menu());
}

TEST_F(MenuPipeTest, TheRestOfAReplyStaysForTheNextRead) {
  // "0.7abc": 0.7 is taken; after "y" the degree read meets "abc".
  expectTranscript("x0.7abc\ny?z?", menu() + "x\n" + expected::spellingDialog("", "0.3") +
                                        expected::spellingDegreeQuestion() + expected::notANumber +
                                        banner("Reset parameters of the spelling model") + menu() +
                                        "z\n" + defaultKeyboard +
                                        expected::spellingParameters("0.3", "0.7", "2") +
                                        banner("Display of parameter values") + menu());
}

TEST_F(MenuPipeTest, EndOfInputDuringAReplyChangesNothing) {
  // The missing reply brings no notice, and the dialog prints on with the kept 0.2 up to the
  // question, where the next read ends the run.
  expectTranscript("x", menu() + "x\n" + expected::spellingDialog("", "0.2"));
}

}  // namespace

}  // namespace typosim
