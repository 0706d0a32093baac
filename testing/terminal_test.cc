// The program on a real pseudo-terminal: single keys without Enter, replies
// with Enter, and the terminal left as it was found however the run ends.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/article_files.h"
#include "testing/expected_texts.h"
#include "testing/program_fixture.h"
#include "testing/text_lines.h"

namespace typosim {

namespace {

using program_driver::inKeyMode;
using program_driver::PtySession;

class TerminalTest : public ProgramTest {
 protected:
  // Waits for `text`, failing with the raw output when it does not come.
  static void expectPrompt(PtySession& session, const std::string& text, int timeoutMs = 10000) {
    ASSERT_TRUE(session.waitFor(text, timeoutMs)) << "waiting for \"" << text << "\"; raw output:\n"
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

// An article of `count` different words of lower-case letters.
std::string articleOf(int count) {
  std::string article;
  for (int i = 0; i < count; ++i) {
    article += "w";
    for (int n = i; n > 0; n /= 26) article += static_cast<char>('a' + n % 26);
    article += " ";
  }
  return article;
}

// Ctrl-Z at the menu when the program is the terminal's session leader, a
// process group without a parent shell where the default action of SIGTSTP
// does nothing: the program puts the terminal back and stops all the same,
// and SIGCONT resumes the key wait.
TEST_F(TerminalTest, CtrlZStopsTheProgramEvenWithoutAShell) {
  PtySession session(TYPOSIM_BINARY, workDir_);
  expectPrompt(session, "Your choice is: ");
  ASSERT_TRUE(session.waitForSettings(inKeyMode)) << session.output();
  session.send("\x1a");
  ASSERT_TRUE(session.waitStopped()) << "raw output:\n" << session.output();
  expectTerminalRestored(session);
  session.sendSignal(SIGCONT);
  ASSERT_TRUE(session.waitForSettings(inKeyMode)) << session.output();
  session.send("z");
  expectPrompt(session, "Display of parameter values done.\r\nPress any key to continue.");
  session.send(" ");
  expectPrompt(session, "Your choice is: ");
  session.send("q");
  program_driver::RunResult result = session.waitExit();
  EXPECT_TRUE(result.exited && result.exitStatus == 0) << "raw output:\n" << session.output();
  expectTerminalRestored(session);
}

// An interactive shell with job control on a pseudo-terminal.
class ShellTest : public TerminalTest, public ::testing::WithParamInterface<const char*> {
 protected:
  // Starts the shell named by the parameter with a prompt of its own.
  void startShell() {
    std::vector<std::string> args = {"-i"};
    if (std::string(GetParam()) == "/bin/bash") args = {"--norc", "--noprofile", "-i"};
    session_.reset(new PtySession(GetParam(), workDir_, args));
    ASSERT_TRUE(session_->started()) << session_->output();
    runCommand("PS1='RE''ADY> '");
  }

  // Types a command line and waits for the next prompt.
  void runCommand(const std::string& line) {
    session_->send(line + "\r");
    expectPrompt(*session_, "READY> ");
  }

  // The terminal's settings as `stty -g` prints them at the shell (its
  // output is the last "settings=" in the transcript, after the command's
  // echo).
  std::string sttySettings() {
    runCommand("echo \"settings=$(stty -g)\"");
    const std::string& output = session_->output();
    size_t start = output.rfind("settings=") + 9;
    std::string value =
        output.substr(start, output.find_first_not_of("0123456789abcdef:", start) - start);
    EXPECT_FALSE(value.empty()) << "raw output:\n" << output;
    return value;
  }

  std::unique_ptr<PtySession> session_;
};

TEST_P(ShellTest, CtrlZRestoresTheTerminalAndFgResumesTheKeyWait) {
  if (access(GetParam(), X_OK) != 0) GTEST_SKIP() << GetParam() << " is not installed";
  startShell();
  std::string before = sttySettings();
  session_->send(std::string(TYPOSIM_BINARY) + "\r");
  expectPrompt(*session_, "Your choice is: ");
  ASSERT_TRUE(session_->waitForSettings(inKeyMode)) << session_->output();
  session_->send("\x1a");
  expectPrompt(*session_, "READY> ");
  EXPECT_EQ(before, sttySettings()) << "while stopped";
  // Resumed in the background, the key wait stops at its read and leaves
  // the terminal to the shell.
  runCommand("bg");
  bool stoppedForInput = false;
  for (int i = 0; i < 100 && !stoppedForInput; ++i) {
    size_t seen = session_->output().size();
    runCommand("jobs");
    stoppedForInput = session_->output().find("Stopped", seen) != std::string::npos;
  }
  EXPECT_TRUE(stoppedForInput) << "raw output:\n" << session_->output();
  EXPECT_EQ(before, sttySettings()) << "while in the background";
  session_->send("fg\r");
  ASSERT_TRUE(session_->waitForSettings(inKeyMode)) << session_->output();
  session_->send("z");
  expectPrompt(*session_, "Display of parameter values done.\r\nPress any key to continue.");
  session_->send(" ");
  expectPrompt(*session_, "Your choice is: ");
  session_->send("q");
  expectPrompt(*session_, "[QUIT]:\r\n");
  expectPrompt(*session_, "READY> ");
  EXPECT_EQ(before, sttySettings()) << "after the run";
  session_->send("exit\r");
  EXPECT_FALSE(session_->waitExit().timedOut) << session_->output();
}

// A key wait that begins in the background, under bash with job control:
// the program waits, stopped for terminal input, until `fg`, and only then
// takes the terminal's settings, so a reply line ends with Enter and the
// shell gets its terminal back as it was.
class BackgroundStartTest : public ShellTest {
 protected:
  void SetUp() override {
    if (access(GetParam(), X_OK) != 0) GTEST_SKIP() << GetParam() << " is not installed";
    startShell();
    before_ = sttySettings();
  }

  // Runs `jobs` until the shell reports the job stopped (for terminal input,
  // as it is running in the background).
  void waitStoppedForInput() {
    bool stopped = false;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!stopped && std::chrono::steady_clock::now() < end) {
      size_t seen = session_->output().size();
      runCommand("jobs");
      stopped = session_->output().find("Stopped", seen) != std::string::npos;
    }
    ASSERT_TRUE(stopped) << "raw output:\n" << session_->output();
  }

  // From the menu prompt on: X, the reply 0.5 and Enter, n, a key and Q;
  // the program's text must be the foreground one, the reply echoed by the
  // terminal, and the terminal as it was before.
  void expectAnXDialogThatWorks() {
    size_t from = session_->output().size();
    session_->send("x");
    expectPrompt(*session_, "P_moveOn = ");
    session_->send("0.5\r");
    expectPrompt(*session_, "(y or n)");
    ASSERT_TRUE(session_->waitForSettings(inKeyMode)) << session_->output();
    session_->send("n");
    expectPrompt(*session_, "Press any key to continue.");
    session_->send(" ");
    expectPrompt(*session_, "Your choice is: ");
    session_->send("q");
    expectPrompt(*session_, "[QUIT]:\r\n");
    std::string seen = expected::withoutCarriageReturns(session_->output().substr(from));
    seen = seen.substr(seen.find("x\n"));
    seen = seen.substr(0, seen.find("[QUIT]:\n") + 8);
    std::string foreground = run("x0.5\nn q");
    foreground = foreground.substr(foreground.find("Your choice is: ") + 16);
    size_t reply = foreground.find("P_moveOn = ") + 11;
    EXPECT_EQ(foreground.substr(0, reply) + "0.5\n" + foreground.substr(reply), seen);
    expectPrompt(*session_, "READY> ");
    EXPECT_EQ(before_, sttySettings()) << "after the run";
    session_->send("exit\r");
    EXPECT_FALSE(session_->waitExit().timedOut) << session_->output();
  }

  std::string before_;
};

TEST_P(BackgroundStartTest, AStartWithAmpersandWaitsForFg) {
  runCommand(std::string(TYPOSIM_BINARY) + " &");
  waitStoppedForInput();
  EXPECT_EQ(before_, sttySettings()) << "while in the background";
  session_->send("fg\r");
  ASSERT_TRUE(session_->waitForSettings(inKeyMode)) << session_->output();
  expectAnXDialogThatWorks();
}

TEST_P(BackgroundStartTest, ACommandThatEndsInTheBackgroundWaitsForFg) {
  writeFile(path(articleFileName), articleOf(1500));
  session_->send(std::string(TYPOSIM_BINARY) + "\r");
  expectPrompt(*session_, "Your choice is: ");
  session_->send("b");
  expectPrompt(*session_, "Press any key to continue");
  session_->send(" ");
  // Unread, the output fills the terminal's queue: B is still running, and
  // cannot end before Ctrl-Z stops it, however late the terminal delivers
  // the signal.
  expectPrompt(*session_, "Simulate the typing of this word:");
  pid_t running = session_->foregroundGroup();
  session_->send("\x1a");
  ASSERT_TRUE(session_->waitForegroundLeaves(running)) << session_->output();
  expectPrompt(*session_, "READY> ");
  runCommand("bg");
  waitStoppedForInput();
  EXPECT_EQ(before_, sttySettings()) << "while in the background";
  session_->send("fg\r");
  ASSERT_TRUE(session_->waitForSettings(inKeyMode)) << session_->output();
  expectPrompt(*session_, "Press any key to continue.");
  EXPECT_EQ(
      1, countOf(session_->output(), "[Simulation of typing the Talvo vision statements.] done."));
  session_->send(" ");
  expectPrompt(*session_, "Your choice is: ");
  expectAnXDialogThatWorks();
}

INSTANTIATE_TEST_SUITE_P(JobControl, BackgroundStartTest, ::testing::Values("/bin/bash"),
                         [](const ::testing::TestParamInfo<const char*>&) { return "Bash"; });

INSTANTIATE_TEST_SUITE_P(JobControl, ShellTest, ::testing::Values("/bin/sh", "/bin/bash"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param) == "/bin/sh" ? "Sh" : "Bash";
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
                      SignalCase{"HangUpAtABanner", "z", "Press any key to continue.", "", SIGHUP},
                      SignalCase{"QuitAtTheMenu", "", "Your choice is: ", "", SIGQUIT},
                      SignalCase{"AlarmAtTheMenu", "", "Your choice is: ", "", SIGALRM},
                      SignalCase{"User1AtABanner", "z", "Press any key to continue.", "", SIGUSR1},
                      SignalCase{"User2AtTheMenu", "", "Your choice is: ", "", SIGUSR2},
                      SignalCase{"CpuLimitAtTheMenu", "", "Your choice is: ", "", SIGXCPU},
                      SignalCase{"FileLimitAtTheMenu", "", "Your choice is: ", "", SIGXFSZ},
                      SignalCase{"VirtualAlarmAtTheMenu", "", "Your choice is: ", "", SIGVTALRM},
                      SignalCase{"ProfilingAtTheMenu", "", "Your choice is: ", "", SIGPROF}),
    [](const ::testing::TestParamInfo<SignalCase>& info) { return info.param.name; });

// A standard output whose reader goes away while the program, in key mode,
// writes its prompt: the pipe is filled so that the menu's lines fit and the
// prompt's write waits; closing the pipe then makes it fail. The program
// dies of SIGPIPE with the terminal put back; started with SIGPIPE ignored,
// it keeps it ignored and ends with the failed write's status and line.
class ReaderGoesAwayTest : public TerminalTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ReaderGoesAwayTest, TheTerminalIsLeftAsItWas) {
  const bool pipeSignalIgnored = GetParam();
  int out[2];
  ASSERT_EQ(0, pipe2(out, O_CLOEXEC));
  ASSERT_EQ(4096, fcntl(out[0], F_SETPIPE_SZ, 4096));
  std::string menuLines = expected::menu();
  menuLines.resize(menuLines.size() - std::string("Your choice is: ").size());
  std::string filler(4096 - menuLines.size(), '.');
  ASSERT_EQ(static_cast<ssize_t>(filler.size()), write(out[1], filler.data(), filler.size()));
  program_driver::PtyOptions options;
  options.outputFd = out[1];
  std::unique_ptr<PtySession> session;
  if (pipeSignalIgnored) {
    session.reset(new PtySession("/bin/sh", workDir_,
                                 {"-c", "trap '' PIPE; exec \"$0\"", TYPOSIM_BINARY}, options));
  } else {
    session.reset(new PtySession(TYPOSIM_BINARY, workDir_, {}, options));
  }
  close(out[1]);
  ASSERT_TRUE(session->started()) << session->output();
  ASSERT_TRUE(session->waitForSettings(inKeyMode)) << session->output();
  close(out[0]);
  program_driver::RunResult result = session->waitExit();
  EXPECT_FALSE(result.timedOut) << "raw output:\n" << session->output();
  if (pipeSignalIgnored) {
    EXPECT_TRUE(result.exited && result.exitStatus == 1) << "raw output:\n" << session->output();
    EXPECT_EQ("typosim: cannot write to standard output: Broken pipe\r\n", session->output());
  } else {
    EXPECT_EQ(SIGPIPE, result.termSignal) << "raw output:\n" << session->output();
  }
  expectTerminalRestored(*session);
}

INSTANTIATE_TEST_SUITE_P(PipeSignal, ReaderGoesAwayTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "Ignored" : "Default";
                         });

// A terminal left in non-blocking mode: reads that would block wait for a
// key, and writes that would block wait for the reader.
TEST_F(TerminalTest, ANonBlockingTerminalWaitsForKeys) {
  program_driver::PtyOptions options;
  options.nonBlocking = true;
  PtySession session(TYPOSIM_BINARY, workDir_, {}, options);
  expectPrompt(session, "Your choice is: ");
  ASSERT_TRUE(session.waitForSettings(inKeyMode)) << session.output();
  session.send("q");
  program_driver::RunResult result = session.waitExit();
  EXPECT_TRUE(result.exited && result.exitStatus == 0) << "raw output:\n" << session.output();
  EXPECT_EQ(expected::menu() + "q\n[QUIT]:\n", expected::withoutCarriageReturns(session.output()));
  expectTerminalRestored(session);
}

// A terminal that is not the program's controlling one (its session has
// none, as a service's or another program's pty may give): no foreground
// group can be known, so the terminal is the program's to set and put back.
class NotControllingTerminalTest : public TerminalTest,
                                   public ::testing::WithParamInterface<bool> {};

TEST_P(NotControllingTerminalTest, SingleKeysWorkAndTheTerminalIsPutBack) {
  program_driver::PtyOptions options;
  options.controlling = false;
  options.nonBlocking = GetParam();
  PtySession session(TYPOSIM_BINARY, workDir_, {}, options);
  expectPrompt(session, "Your choice is: ");
  ASSERT_TRUE(session.waitForSettings(inKeyMode)) << session.output();
  session.send("z");
  expectPrompt(session, "Press any key to continue.");
  ASSERT_TRUE(session.waitForSettings(inKeyMode)) << session.output();
  session.send(" ");
  expectPrompt(session, "Your choice is: ");
  session.send("q");
  program_driver::RunResult result = session.waitExit();
  EXPECT_TRUE(result.exited && result.exitStatus == 0) << "raw output:\n" << session.output();
  EXPECT_EQ(expected::menu() + "z\n" + expected::keyboardParameters("0.6", "0.4", "2") +
                expected::spellingParameters("0.2", "0.8", "2") +
                expected::banner("Display of parameter values") + expected::menu() + "q\n[QUIT]:\n",
            expected::withoutCarriageReturns(session.output()));
  expectTerminalRestored(session);
}

INSTANTIATE_TEST_SUITE_P(Modes, NotControllingTerminalTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "NonBlocking" : "Blocking";
                         });

TEST_F(TerminalTest, ANonBlockingTerminalReadLateGetsAllOfB) {
  writeFile(path(articleFileName), articleOf(600));
  program_driver::PtyOptions options;
  options.nonBlocking = true;
  PtySession session(TYPOSIM_BINARY, workDir_, {}, options);
  expectPrompt(session, "Your choice is: ");
  session.send("b");
  expectPrompt(session, "Press any key to continue");
  session.send(" ");
  // Read nothing until the terminal's queue is full and the program waits.
  EXPECT_GT(session.waitUnreadOutputSettles(300), 0u) << session.output();
  expectPrompt(session, "[Simulation of typing the Talvo vision statements.] done.", 30000);
  session.send(" ");
  expectPrompt(session, "Your choice is: ");
  session.send("q");
  program_driver::RunResult result = session.waitExit();
  EXPECT_TRUE(result.exited && result.exitStatus == 0) << "raw output:\n" << session.output();
  EXPECT_EQ(1200, countOf(session.output(), "Simulate the typing of this word:"));
  EXPECT_EQ(600u, splitLines(readFile(path(firstCorruptedFileName))).size());
  EXPECT_EQ(600u, splitLines(readFile(path(secondCorruptedFileName))).size());
}

}  // namespace

}  // namespace typosim
