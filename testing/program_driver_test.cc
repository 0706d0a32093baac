// Checks the program driver against ordinary system commands.
#include "testing/program_driver.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "testing/temp_folder.h"

namespace typosim {

namespace program_driver {
namespace {

using Clock = std::chrono::steady_clock;

// Clock is the steady clock, so a change to the system time during a test cannot distort the
// elapsed time.
long long msSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Runs `script` with /bin/sh -c in a pseudo-terminal.
class ShellSession : public PtySession {
 public:
  explicit ShellSession(const std::string& script) : PtySession("/bin/sh", "/", {"-c", script}) {}
};

TEST(RunWithPipes, CopiesInputLargerThanPipeBuffersThroughCat) {
  std::string input;
  // Numbers are appended until the input reaches 1 MiB, far more than a pipe holds. cat stops
  // reading once its output pipe is full, so the run finishes only if output is read while input
  // is still being written. The counting lines also make lost or reordered data show up.
  for (int i = 0; input.size() < (1 << 20); ++i) {
    input += std::to_string(i) + "\n";
  }
  RunResult result = runWithPipes("/bin/cat", "/", input, 10000);
  EXPECT_FALSE(result.timedOut);
  EXPECT_TRUE(result.exited && result.exitStatus == 0);
  // Compared inside EXPECT_TRUE so that a failure prints the size and the first 200 bytes, not two
  // megabyte strings.
  EXPECT_TRUE(result.output == input)
      << result.output.size() << " bytes, starting: " << result.output.substr(0, 200);
}

TEST(RunWithInputSource, WritesEveryPieceInOrderAndReportsPeakMemory) {
  int pieces = 0;
  InputSource source = [&pieces] {
    // Calls 0 to 99 each return 10000 copies of one letter, cycling through the alphabet. Every
    // later call returns the empty piece that ends the input.
    return pieces < 100 ? std::string(10000, static_cast<char>('a' + pieces++ % 26)) : "";
  };
  RunResult result = runWithInputSource("/bin/cat", "/", source, 10000);
  EXPECT_TRUE(result.exited && result.exitStatus == 0);
  ASSERT_EQ(1000000u, result.output.size());
  EXPECT_EQ(std::string(10000, 'a') + std::string(10000, 'b'), result.output.substr(0, 20000));
  // The last piece has index 99 and starts at byte 990000. 99 % 26 is 21, which gives 'v'.
  EXPECT_EQ(std::string(10000, 'v'), result.output.substr(990000));
  EXPECT_GT(result.maxResidentKb, 0);
}

TEST(RunWithPipes, RunsInWorkDirAndMergesStderrAndReportsExitStatus) {
  TempFolder dir;
  ASSERT_FALSE(dir.path().empty());
  // The only file in the folder, so ls prints exactly this name if the program runs there.
  ASSERT_TRUE(writeFile(dir.file("marker"), "x"));
  RunResult result =
      runWithPipes("/bin/sh", dir.path(), "", 10000, {"-c", "ls; echo problem >&2; exit 3"});
  EXPECT_EQ(result.output, "marker\nproblem\n");
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exitStatus, 3) << result.output;
}

// A writer that blocks on a full input pipe, or dies of SIGPIPE, would hang
// or end this test.
TEST(RunWithPipes, SurvivesProgramsThatIgnoreTheirInput) {
  std::string input(1 << 20, 'x');
  RunResult early = runWithPipes("/bin/true", "/", input, 10000);
  EXPECT_TRUE(early.exited && early.exitStatus == 0) << early.output;

  // seq writes over 500 KB and the shell never reads its input, so both pipes can be full at once.
  // Waiting to finish the input before reading output would stall until the timeout.
  RunResult talker = runWithPipes("/bin/sh", "/", input, 10000, {"-c", "seq 1 100000"});
  EXPECT_FALSE(talker.timedOut);
  EXPECT_TRUE(talker.exited && talker.exitStatus == 0);
  const std::string last = "\n100000\n";
  // The size check comes first because the subtraction would wrap around on a shorter output.
  EXPECT_TRUE(talker.output.size() > last.size() &&
              talker.output.compare(talker.output.size() - last.size(), last.size(), last) == 0)
      << talker.output.size() << " bytes, starting: " << talker.output.substr(0, 200);
}

TEST(RunWithPipes, ReportsSignalsAndKillsProgramsThatOutliveTheTimeout) {
  // $$ is the shell's own process id, so the shell dies by the signal and never reaches an exit
  // status.
  RunResult terminated = runWithPipes("/bin/sh", "/", "", 10000, {"-c", "kill -TERM $$"});
  EXPECT_FALSE(terminated.exited);
  EXPECT_EQ(terminated.termSignal, SIGTERM) << terminated.output;

  Clock::time_point start = Clock::now();
  RunResult endless = runWithPipes("/bin/sh", "/", "", 300, {"-c", "echo begun; sleep 30"});
  // Far below the script's 30 second sleep, so passing shows that the kill cut the run short, with
  // room for a slow machine.
  EXPECT_LT(msSince(start), 5000);
  EXPECT_TRUE(endless.timedOut);
  EXPECT_EQ(endless.termSignal, SIGKILL);
  EXPECT_EQ(endless.output, "begun\n");
}

// A child that fails to exec must not go on running this test's code.
TEST(ProgramDriver, ReportsProgramsThatCannotStart) {
  RunResult result = runWithPipes("/nonexistent/program", "/", "");
  EXPECT_FALSE(result.exited);
  EXPECT_EQ(result.termSignal, 0);
  EXPECT_NE(result.output.find("/nonexistent/program"), std::string::npos) << result.output;

  // Here the program exists and the working folder does not, so the reason must name the folder.
  PtySession session("/bin/cat", "/nonexistent/folder");
  EXPECT_FALSE(session.started());
  EXPECT_NE(session.output().find("/nonexistent/folder"), std::string::npos) << session.output();
}

TEST(PtySession, WaitForMatchesEachOccurrenceOnceInRawOutput) {
  PtySession cat("/bin/cat", "/");
  ASSERT_TRUE(cat.started()) << cat.output();
  ASSERT_TRUE(cat.send("hello\n"));
  EXPECT_TRUE(cat.waitFor("hello")) << cat.output();  // the echo
  EXPECT_TRUE(cat.waitFor("hello")) << cat.output();  // cat's copy
  // Both occurrences are used up by now, so this wait has to run out. The short limit keeps the
  // test quick.
  EXPECT_FALSE(cat.waitFor("hello", 200)) << cat.output();
  // The terminal treats this byte as end of input only at the start of a line, which the newline
  // sent earlier ensures.
  ASSERT_TRUE(cat.send("\x04"));  // end of input
  RunResult result = cat.waitExit();
  EXPECT_TRUE(result.exited && result.exitStatus == 0) << result.output;
  EXPECT_EQ(result.output, "hello\r\nhello\r\n");
}

// Ctrl-C only works when the pty is the program's controlling terminal.
TEST(PtySession, CtrlCAndSignalsReachTheProgram) {
  PtySession interrupted("/bin/cat", "/");
  ASSERT_TRUE(interrupted.send("\x03"));
  RunResult result = interrupted.waitExit();
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.termSignal, SIGINT) << result.output;

  PtySession terminated("/bin/cat", "/");
  terminated.sendSignal(SIGTERM);
  EXPECT_EQ(terminated.waitExit().termSignal, SIGTERM) << terminated.output();
}

TEST(PtySession, SettingsComparisonSeesChangesThatOutliveTheProgram) {
  // The script blocks in read until "go" arrives, so the settings taken before that are the ones
  // from before stty runs.
  ShellSession changer("read go; stty raw -echo; echo changed");
  termios before = changer.currentSettings();
  EXPECT_TRUE((before.c_lflag & ICANON) && (before.c_lflag & ECHO));
  ASSERT_TRUE(changer.send("go\n"));
  ASSERT_TRUE(changer.waitFor("changed")) << changer.output();
  changer.waitExit();
  termios after = changer.currentSettings();
  EXPECT_FALSE(after.c_lflag & ECHO);
  EXPECT_FALSE(sameSettings(before, after));

  // stty -g prints the settings in a form stty accepts back, so the script goes through raw mode
  // and returns to where it began.
  ShellSession restorer("read go; saved=$(stty -g); stty raw -echo; stty \"$saved\"; echo ok");
  before = restorer.currentSettings();
  ASSERT_TRUE(restorer.send("go\n"));
  EXPECT_TRUE(restorer.waitExit().exited) << restorer.output();
  EXPECT_TRUE(sameSettings(before, restorer.currentSettings())) << restorer.output();
}

TEST(PtySession, WaitExitKillsAfterTimeoutAndSettingsStayReadable) {
  // "ready" is printed after stty, so seeing it proves that echo is already off when the short
  // time limit starts.
  ShellSession stuck("stty -echo; echo ready; sleep 30");
  ASSERT_TRUE(stuck.waitFor("ready")) << stuck.output();
  Clock::time_point start = Clock::now();
  RunResult result = stuck.waitExit(300);
  EXPECT_LT(msSince(start), 5000);
  EXPECT_TRUE(result.timedOut);
  EXPECT_EQ(result.termSignal, SIGKILL) << result.output;
  // SIGKILL leaves the program no chance to restore the terminal, so echo is still off.
  EXPECT_FALSE(stuck.currentSettings().c_lflag & ECHO);
}

}  // namespace
}  // namespace program_driver

}  // namespace typosim
