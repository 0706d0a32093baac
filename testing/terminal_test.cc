// The program on a real pseudo-terminal: single keys without Enter, replies
// with Enter, and the terminal left as it was found however the run ends.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "testing/expected_texts.h"
#include "testing/program_fixture.h"

namespace {

using program_driver::PtySession;

class TerminalTest : public ProgramTest {
 protected:
  // Waits for `text`, failing with the raw output when it does not come.
  static void expectPrompt(PtySession& session, const std::string& text) {
    ASSERT_TRUE(session.waitFor(text)) << "waiting for \"" << text << "\"; raw output:\n"
                                       << session.output();
  }

  // Checks that the terminal's settings are those it had at the start.
  static void expectTerminalRestored(const PtySession& session) {
    EXPECT_TRUE(program_driver::sameSettings(session.initialSettings(), session.currentSettings()))
        << "raw output:\n"
        << session.output();
  }
};

TEST_F(TerminalTest, SingleKeysRunCommandsWithoutEnter) {
  PtySession session(TYPOSIM_BINARY, workDir_);
  ASSERT_TRUE(session.started()) << session.output();
  expectPrompt(session, "Your choice is: ");
  EXPECT_EQ(expected::menu(), expected::withoutCarriageReturns(session.output()));
  session.send("z");
  expectPrompt(session, "Press any key to continue.");
  session.send(" ");
  expectPrompt(session, "Your choice is: ");
  session.send("q");
  program_driver::RunResult result = session.waitExit();
  ASSERT_TRUE(result.exited) << "raw output:\n" << session.output();
  EXPECT_EQ(0, result.exitStatus);
  // Keys are not echoed by the terminal: the echo is the program's own.
  EXPECT_EQ(expected::menu() + "z\n" + expected::keyboardParameters("0.6", "0.4", "2") +
                expected::spellingParameters("0.2", "0.8", "2") +
                expected::banner("Display of parameter values") + expected::menu() + "q\n[QUIT]:\n",
            expected::withoutCarriageReturns(session.output()));
  expectTerminalRestored(session);
}

TEST_F(TerminalTest, RepliesAreReadWhenEnterIsPressed) {
  PtySession session(TYPOSIM_BINARY, workDir_);
  expectPrompt(session, "Your choice is: ");
  session.send("y");
  expectPrompt(session, "P_hit = ");
  session.send("0.9\r");
  expectPrompt(session, "P_miss = ");
  expectPrompt(session, "(y or n)");
  session.send("n");
  expectPrompt(session, "Press any key to continue.");
  session.send("?");
  expectPrompt(session, "Your choice is: ");
  session.send("z");
  expectPrompt(session, "   P_hit  = 0.9\r\n   P_miss = 0.1\r\n");
  expectPrompt(session, "Press any key to continue.");
  session.send("?");
  expectPrompt(session, "Your choice is: ");
  session.send("Q");
  EXPECT_EQ(0, session.waitExit().exitStatus) << session.output();
  expectTerminalRestored(session);
}

// Ctrl-D on an empty reply line ends the input for good, as the end of a
// pipe does: the dialog goes on without the value, and the run ends at the
// next key wait with the transcript of a pipe that ends there.
class TerminalEndOfInputTest : public TerminalTest,
                               public ::testing::WithParamInterface<const char*> {};

TEST_P(TerminalEndOfInputTest, CtrlDAtAReplyEndsTheRunAtTheNextKeyWait) {
  const std::string key = GetParam();
  PtySession session(TYPOSIM_BINARY, workDir_);
  expectPrompt(session, "Your choice is: ");
  session.send(key);
  expectPrompt(session, " = ");
  session.send("\x04");
  program_driver::RunResult result = session.waitExit(5000);
  EXPECT_FALSE(result.timedOut) << "raw output:\n" << session.output();
  EXPECT_TRUE(result.exited && result.exitStatus == 0) << "raw output:\n" << session.output();
  EXPECT_EQ(run(key), expected::withoutCarriageReturns(session.output()));
  expectTerminalRestored(session);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, TerminalEndOfInputTest, ::testing::Values("x", "y"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param) == "x" ? "Spelling" : "Keyboard";
                         });

// A signal that reaches the program while it waits; it must die of that
// signal with the terminal put back.
struct SignalCase {
  const char* name;
  const char* keys;    // keys pressed at the menu, if any
  const char* prompt;  // the text that those keys lead to
  const char* send;    // keystrokes that raise the signal, or "" to use `signal`
  int signal;
};

void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

class TerminalSignalTest : public TerminalTest, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(TerminalSignalTest, TheTerminalIsRestoredAndTheSignalEndsTheRun) {
  const SignalCase& c = GetParam();
  PtySession session(TYPOSIM_BINARY, workDir_);
  expectPrompt(session, "Your choice is: ");
  if (*c.keys) {
    session.send(c.keys);
    expectPrompt(session, c.prompt);
  }
  if (*c.send) {
    session.send(c.send);
  } else {
    session.sendSignal(c.signal);
  }
  program_driver::RunResult result = session.waitExit();
  EXPECT_FALSE(result.timedOut) << "raw output:\n" << session.output();
  EXPECT_EQ(c.signal, result.termSignal) << "raw output:\n" << session.output();
  expectTerminalRestored(session);
}

INSTANTIATE_TEST_SUITE_P(
    Waits, TerminalSignalTest,
    ::testing::Values(SignalCase{"CtrlCAtTheMenu", "", "Your choice is: ", "\x03", SIGINT},
                      SignalCase{"CtrlCInAKeyboardDemoPause", "k", "Press space to continue.",
                                 "\x03", SIGINT},
                      SignalCase{"CtrlCWhileTypingAReply", "a", "10 times:", "ab\x03", SIGINT},
                      SignalCase{"TermAtTheMenu", "", "Your choice is: ", "", SIGTERM},
                      SignalCase{"HangUpAtABanner", "z", "Press any key to continue.", "", SIGHUP}),
    [](const ::testing::TestParamInfo<SignalCase>& info) { return info.param.name; });

}  // namespace
