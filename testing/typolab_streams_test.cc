// typolab's standard streams as a caller may leave them: closed, the same
// file as the trace, or non-blocking.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "testing/filter_run.h"
#include "testing/program_driver.h"
#include "testing/temp_folder.h"

namespace typosim {

namespace {

const std::string typolab = TYPOLAB_BINARY;

// Whether every line of `trace` is one JSON object of a typed word.
bool onlyTraceLines(const std::string& trace) {
  size_t start = 0;
  while (start < trace.size()) {
    size_t end = trace.find('\n', start);
    if (end == std::string::npos) return false;
    if (trace.compare(start, 8, "{\"line\":") != 0 || trace[end - 1] != '}') return false;
    start = end + 1;
  }
  return true;
}

// A run through bash in `folder`, standard output to `out` and errors to
// `err` before `redirections` (which may close them); what bash prints is
// the status.
FilterResult runInShell(const TempFolder& folder, const std::string& arguments,
                        const std::string& redirections) {
  std::string line = "cd '" + folder.path() + "' && '" + typolab + "' " + arguments +
                     " >out 2>err " + redirections + "; echo $?";
  return runFilter("/bin/bash", {"-c", line});
}

// A closed standard stream stays closed: no trace, lexicon or input file
// opened later takes its place, so each run ends as the same run would with
// nothing opened after it, and a trace holds only JSON.
TEST(TypolabStreamsTest, ClosedStreamsStayClosed) {
  TempFolder folder("typolab-closed");
  writeFile(folder.file("in"), "the quick brown fox\njumps over the lazy dog\n");
  writeFile(folder.file("lexicon"), "the\nhis\n");
  FilterResult typed = runFilter(typolab, {"type", "--seed", "3", folder.file("in")});
  ASSERT_EQ(0, typed.status) << typed.describe();
  struct Case {
    std::string arguments;
    std::string redirections;
    std::string status;
    std::string output;
    std::string errors;
  };
  const std::vector<Case> cases = {
      {"type --seed 3 --trace trace in", ">&-", "1\n", "",
       "typolab: write error on standard output: Bad file descriptor\n"},
      {"type --seed 3 --trace trace missing in", "2>&-", "1\n", typed.output, ""},
      {"type --seed 3 in -", "<&-", "1\n", typed.output,
       "typolab: standard input: Bad file descriptor\n"},
      {"correct --threads 1 --lexicon lexicon", "<&-", "1\n", "",
       "typolab: standard input: Bad file descriptor\n"},
      {"correct --threads 2 --lexicon lexicon", "<&-", "1\n", "",
       "typolab: standard input: Bad file descriptor\n"},
  };
  for (const Case& c : cases) {
    ::unlink(folder.file("trace").c_str());
    FilterResult result = runInShell(folder, c.arguments, c.redirections);
    std::string what = c.arguments + " " + c.redirections + "\n" + result.describe();
    EXPECT_EQ(c.status, result.output) << what;
    EXPECT_EQ(c.output, readFile(folder.file("out"))) << what;
    EXPECT_EQ(c.errors, readFile(folder.file("err"))) << what;
    if (::access(folder.file("trace").c_str(), F_OK) == 0) {
      EXPECT_TRUE(onlyTraceLines(readFile(folder.file("trace")))) << what;
    }
  }
}

// As cat refuses to write a file into itself: a trace that is one of the
// inputs, by any name or as standard input, is refused before it is emptied,
// and an input that standard output appends to is skipped.
TEST(TypolabStreamsTest, InputThatIsAnOutputIsRefused) {
  TempFolder folder("typolab-trace-input");
  const std::string text = "some words to type\n";
  writeFile(folder.file("other"), "other words\n");
  writeFile(folder.file("lexicon"), "some\nwords\n");
  ASSERT_EQ(0, ::symlink("words", folder.file("symlink").c_str()));
  struct Case {
    std::string arguments;
    std::string redirections;
    std::string errors;
  };
  const std::vector<Case> cases = {
      {"type --seed 1 --trace words words", "", "typolab: words: input file is the trace file\n"},
      {"type --seed 1 --trace symlink other ./words", "",
       "typolab: ./words: input file is the trace file\n"},
      {"type --seed 1 --trace hardlink", "<words",
       "typolab: standard input: input file is the trace file\n"},
      {"type --seed 1 --trace words other -", "<words",
       "typolab: standard input: input file is the trace file\n"},
      {"type --seed 1 --threads 1 words", ">>hardlink",
       "typolab: words: input file is output file\n"},
      {"correct --lexicon lexicon --threads 2", "<words >>words",
       "typolab: standard input: input file is output file\n"},
  };
  for (const Case& c : cases) {
    writeFile(folder.file("words"), text);
    ::unlink(folder.file("hardlink").c_str());
    ASSERT_EQ(0, ::link(folder.file("words").c_str(), folder.file("hardlink").c_str()));
    FilterResult result = runInShell(folder, c.arguments, c.redirections);
    std::string what = c.arguments + " " + c.redirections + "\n" + result.describe();
    EXPECT_EQ("1\n", result.output) << what;
    EXPECT_EQ("", readFile(folder.file("out"))) << what;
    EXPECT_EQ(c.errors, readFile(folder.file("err"))) << what;
    EXPECT_EQ(text, readFile(folder.file("words"))) << what;
  }
  // A trace that is no regular file may be read as well as written, and an
  // input emptied by the shell's > may be typed into itself.
  FilterResult devices = runInShell(folder, "type --trace /dev/null /dev/null", "");
  EXPECT_EQ("0\n", devices.output) << devices.describe();
  FilterResult emptied = runInShell(folder, "type --seed 1 words", ">words");
  EXPECT_EQ("0\n", emptied.output) << emptied.describe();
  EXPECT_EQ("", readFile(folder.file("words")));
}

// The input of a run, in pieces.
std::vector<std::string> inputPieces(const std::string& line, int linesPerPiece) {
  std::vector<std::string> pieces;
  for (int piece = 0; piece < 4; ++piece) {
    std::string text;
    for (int i = 0; i < linesPerPiece; ++i) text += line;
    pieces.push_back(text);
  }
  return pieces;
}

// Runs `args` in `folder` on `pieces` under `options`.
program_driver::RunResult runOnPieces(const TempFolder& folder,
                                      const std::vector<std::string>& args,
                                      const std::vector<std::string>& pieces,
                                      const program_driver::PipeOptions& options) {
  size_t next = 0;
  program_driver::InputSource source = [&]() {
    return next < pieces.size() ? pieces[next++] : std::string();
  };
  return program_driver::runWithInputSource(typolab, folder.path(), source, 20000, args, options);
}

// Standard input or output left non-blocking by the caller: reads and
// writes that would block wait, and every subcommand writes what it writes
// on blocking pipes.
TEST(TypolabStreamsTest, NonBlockingStreamsAreWaitedFor) {
  TempFolder folder("typolab-nonblocking");
  writeFile(folder.file("lexicon"), "the\nhis\nword\n");
  struct Case {
    std::vector<std::string> args;
    std::string line;
  };
  const std::vector<Case> cases = {
      {{"type", "--seed", "5", "--threads", "1"}, "the quick brown fox jumps\n"},
      {{"type", "--seed", "5", "--threads", "2", "--copies", "3"}, "over the lazy dog\n"},
      {{"score"}, "his\teiir\n"},
      {{"fit"}, "word\twrod\nthe\tteh\n"},
      {{"correct", "--lexicon", "lexicon", "--threads", "1"}, "teh\nwrod\n"},
      {{"correct", "--lexicon", "lexicon", "--threads", "2"}, "hsi\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> pieces = inputPieces(c.line, 50);
    program_driver::RunResult blocking = runOnPieces(folder, c.args, pieces, {});
    ASSERT_TRUE(blocking.exited && blocking.exitStatus == 0) << blocking.output;
    for (bool input : {true, false}) {
      program_driver::PipeOptions options;
      options.nonBlockingInput = input;
      options.nonBlockingOutput = !input;
      options.pauseMs = 30;
      program_driver::RunResult result = runOnPieces(folder, c.args, pieces, options);
      std::string what = (input ? "input" : "output") + std::string(" non-blocking:");
      for (const std::string& arg : c.args) what += " " + arg;
      EXPECT_TRUE(result.exited && result.exitStatus == 0) << what << "\n" << result.output;
      EXPECT_EQ(blocking.output, result.output) << what;
    }
  }
}

}  // namespace

}  // namespace typosim
