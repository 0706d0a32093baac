// typolab type through the built program: the command line, the parameters
// file, the words and their case, reproducible typing however the input is
// split or threaded, bounded memory on a huge line, and failing streams.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "testing/filter_run.h"
#include "testing/program_driver.h"
#include "testing/temp_folder.h"
#include "testing/text_lines.h"
#include "testing/typolab_fixture.h"

namespace typosim {

namespace {

const std::string typolab = TYPOLAB_BINARY;

// English-like lines of 1 to 20 words, with capitals, punctuation, digits,
// blank lines, repeated lines and a long run of letters now and then.
std::string sampleText(int lines, unsigned seed) {
  static const char* const words[] = {"the",  "Of",          "typing", "KEYBOARD", "a",
                                      "wOrD", "letters",     "x",      "children", "mountain",
                                      "I",    "caf\xc3\xa9", "42"};
  std::mt19937 random(seed);
  std::string text;
  for (int i = 0; i < lines; ++i) {
    if (random() % 17 == 0) {
      text += "\n";
      continue;
    }
    if (random() % 11 == 0 && i > 0) {
      text += "The same line, again and again.\n";
      continue;
    }
    int count = 1 + static_cast<int>(random() % 20);
    for (int w = 0; w < count; ++w) {
      text += words[random() % (sizeof words / sizeof words[0])];
      text += (random() % 9 == 0) ? ", " : " ";
    }
    if (random() % 23 == 0) text += std::string(100 + random() % 50, 'q');
    text += ".\n";
  }
  return text + "no newline at the end";
}

class TypolabTypeTest : public TypolabTest {};

TEST_F(TypolabTypeTest, CommandLineErrorsAndHelp) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string errors;
  };
  const std::string tryType = "Try 'typolab type --help'.\n";
  const Case cases[] = {
      {{}, 2, "typolab: missing command\nTry 'typolab --help'.\n"},
      {{"retype"}, 2, "typolab: unknown command 'retype'\nTry 'typolab --help'.\n"},
      {{"type", "--seed"}, 2, "typolab: option '--seed' needs a value\n" + tryType},
      {{"type", "--seed", "-1"},
       2,
       "typolab: invalid value '-1' for --seed: expected a whole number from 0 to "
       "18446744073709551615\n" +
           tryType},
      {{"type", "--copies=0"},
       2,
       "typolab: invalid value '0' for --copies: expected a whole number from 1 to 1000000\n" +
           tryType},
      {{"type", "--colour"}, 2, "typolab: unknown option '--colour'\n" + tryType},
      {{"type", "--parameters", path("none"), "--seed", "1"},
       2,
       "typolab: " + path("none") + ": No such file or directory\n"},
  };
  for (const Case& c : cases) {
    FilterResult result = runFilterOn(typolab, c.args, "text\n");
    EXPECT_TRUE(result.exited) << result.describe();
    EXPECT_EQ(c.status, result.status) << result.describe();
    EXPECT_EQ(c.errors, result.errors);
    EXPECT_EQ("", result.output);
  }
  EXPECT_EQ("typolab 1.0\n", type({"--version"}, ""));
  std::string help = type({"type", "--help"}, "");
  for (const char* rule : {"Usage: typolab type", "more than 99 letters", "all capitals",
                           "keyed by its first", "Exit status", "format of formats.md"}) {
    EXPECT_NE(std::string::npos, help.find(rule)) << rule;
  }
  EXPECT_NE(std::string::npos, type({"--help"}, "").find("  type "));
}

// A fault in the parameters file stops the run before any output.
TEST_F(TypolabTypeTest, ParametersFileFaultEndsWithStatusTwo) {
  writeFile(path("p"), "   P_hit  = 0.6\n   P_miss = 0.4\nP_hot = 1\n");
  FilterResult result = runFilterOn(typolab, {"type", "--parameters", path("p")}, "some words\n");
  EXPECT_TRUE(result.exited && result.status == 2) << result.describe();
  EXPECT_EQ("typolab: " + path("p") + ":3: unknown parameter 'P_hot'\n", result.errors);
  EXPECT_EQ("", result.output);
}

// Typing as the identity shows what is a word and what passes; a typist who
// never moves on shows the case rule beyond the word's end.
TEST_F(TypolabTypeTest, WordsCaseAndPassingBytes) {
  writeFile(path("exact"), "P_hit = 1\nP_moveOn = 1\ndeg_sp = 1e9\n");
  const std::string text =
      "Hello, WORLD!\r\n\n  caf\xc3\xa9 x42y\tmIxEd " + std::string(100, 'b') + "\nlast";
  EXPECT_EQ(text, type({"type", "--seed", "3", "--parameters", path("exact")}, text));
  writeFile(path("stuck"), "P_hit = 1\nP_moveOn = 0\ndeg_sp = 1e9\n");
  EXPECT_EQ(std::string(99, 'G') + " " + std::string(99, 'A') + " K" + std::string(98, 'k') + " " +
                std::string(100, 'z') + "\n",
            type({"type", "--seed", "3", "--parameters", path("stuck")},
                 "GG A Ka " + std::string(100, 'z') + "\n"));
}

// Without --seed the seed comes from the clock and is told; given back, it
// types the same again.
TEST_F(TypolabTypeTest, SeedFromTheClockIsToldAndRepeats) {
  const std::string text = sampleText(50, 1);
  FilterResult first = runFilterOn(typolab, {"type"}, text);
  std::smatch match;
  ASSERT_TRUE(std::regex_match(first.errors, match, std::regex("typolab: seed (\\d+)\n")))
      << first.describe();
  EXPECT_EQ(first.output, type({"type", "--seed", match[1].str()}, text));
  EXPECT_NE(first.output, text);
}

// At a terminal each line is typed as soon as it is entered, not when the
// input ends; Ctrl-D ends the run.
TEST_F(TypolabTypeTest, TypesLineByLineAtATerminal) {
  const std::string first = type({"type", "--seed", "9"}, "Hello there\n");
  const std::string second = type({"type", "--seed", "9"}, "typing at a terminal\n");
  program_driver::PtySession session(typolab, folder_.path(), {"type", "--seed", "9"});
  ASSERT_TRUE(session.started()) << session.output();
  ASSERT_TRUE(session.send("Hello there\n"));
  // The terminal shows the echoed line, then the typed one, with CR LF.
  std::string shown = first.substr(0, first.size() - 1) + "\r\n";
  EXPECT_TRUE(session.waitFor("Hello there\r\n" + shown)) << session.output();
  ASSERT_TRUE(session.send("typing at a terminal\n"));
  EXPECT_TRUE(session.waitFor(second.substr(0, second.size() - 1) + "\r\n")) << session.output();
  ASSERT_TRUE(session.send("\x04"));
  program_driver::RunResult result = session.waitExit();
  EXPECT_TRUE(result.exited && result.exitStatus == 0) << session.output();
}

// split -l into 7 pieces, each typed by its own process, concatenated:
// the same bytes as the whole typed at once, for 3 seeds and 2 parameter
// files. Identical lines type identically.
TEST_F(TypolabTypeTest, TypingDoesNotDependOnHowTheInputIsSplit) {
  const std::string text = sampleText(700, 2) + "\n";
  writeFile(path("whole"), text);
  writeFile(path("defaults"), "# the defaults\n");
  writeFile(path("odd"), "P_hit = 0.3\ndeg_kb = 1\nP_moveOn = 0.6\ndeg_sp = 1.5\n");
  std::string command =
      "cd '" + folder_.path() + "' && split -l " + std::to_string(701 / 7 + 1) + " whole piece.";
  ASSERT_EQ(0, std::system(command.c_str()));
  std::vector<std::string> pieces;
  for (char c = 'a'; c <= 'z'; ++c) {
    std::string piece = readFile(path(std::string("piece.a") + c));
    if (piece != "<missing>") pieces.push_back(piece);
  }
  ASSERT_EQ(7u, pieces.size());
  for (const char* parameters : {"defaults", "odd"}) {
    for (const char* seed : {"1", "7", "18446744073709551615"}) {
      std::vector<std::string> args = {"type", "--seed", seed, "--parameters", path(parameters)};
      std::string whole = type(args, text);
      std::string joined;
      for (const std::string& piece : pieces) joined += type(args, piece);
      EXPECT_EQ(whole, joined) << parameters << " seed " << seed;
      std::vector<std::string> lines = splitLines(whole);
      std::vector<std::string> original = splitLines(text);
      ASSERT_EQ(original.size(), lines.size());
      for (size_t i = 1; i < lines.size(); ++i) {
        if (original[i] == original[i - 1]) {
          EXPECT_EQ(lines[i - 1], lines[i]);
        }
      }
    }
  }
}

// Pieces of a file cut between lines, each typed alone from its first
// line's number: the whole file's bytes and trace, a line over the bound
// included.
TEST_F(TypolabTypeTest, PiecesTypedFromTheirFirstLineGiveTheWholeFilesTrace) {
  std::vector<std::string> lines = splitLines(sampleText(300, 5) + "\n");
  std::string longLine;
  while (longLine.size() <= (1u << 20)) longLine += "Long line of words ";
  lines.insert(lines.begin() + 150, longLine);
  std::string whole;
  for (const std::string& line : lines) whole += line + "\n";
  auto typeArgs = [this](const std::string& trace, const std::string& firstLine) {
    return std::vector<std::string>{"type",    "--seed",    "12",           "--threads", "2",
                                    "--trace", path(trace), "--first-line", firstLine};
  };
  std::string wholeTyped = type(typeArgs("whole.trace", "1"), whole);
  std::string piecesTyped, piecesTrace;
  std::size_t starts[] = {0, 1, 149, 150, 151, 290, lines.size()};
  for (std::size_t i = 0; i + 1 < std::size(starts); ++i) {
    std::string piece;
    for (std::size_t line = starts[i]; line < starts[i + 1]; ++line) piece += lines[line] + "\n";
    piecesTyped += type(typeArgs("piece.trace", std::to_string(starts[i] + 1)), piece);
    piecesTrace += readFile(path("piece.trace"));
  }
  EXPECT_EQ(wholeTyped, piecesTyped);
  EXPECT_EQ(readFile(path("whole.trace")), piecesTrace);
  EXPECT_NE(std::string::npos, piecesTrace.find("{\"line\":151,"));
  EXPECT_NE(std::string::npos, piecesTrace.find("{\"line\":291,"));
}

// One thread or several, a file or a pipe that delivers odd-sized pieces:
// the same bytes, long lines over the bound included.
TEST_F(TypolabTypeTest, ThreadsAndReadsDoNotChangeTheOutput) {
  std::string text = sampleText(20000, 3);
  std::string longLine;
  while (longLine.size() < (3u << 20))
    longLine += "a long line of words " + std::string(120, 'w') + " ";
  text = text.substr(0, 200000) + "\n" + longLine + "\n" + text.substr(200000) + "\n" +
         longLine.substr(0, 1500000);
  writeFile(path("in"), text);
  FilterStreams streams;
  streams.inputPath = path("in");
  FilterResult one = runFilter(typolab, {"type", "--seed", "5", "--threads", "1"}, streams);
  ASSERT_TRUE(one.exited && one.status == 0) << one.describe();
  EXPECT_EQ(splitLines(text).size(), splitLines(one.output).size());
  for (const char* threads : {"2", "5"}) {
    FilterResult many = runFilter(typolab, {"type", "--seed", "5", "--threads", threads}, streams);
    EXPECT_TRUE(one.output == many.output) << threads << " threads differ";
  }
  size_t offset = 0;
  program_driver::RunResult piped = program_driver::runWithInputSource(
      typolab, folder_.path(),
      [&]() {
        size_t size = std::min(text.size() - offset, size_t{7777} + offset % 50000);
        std::string piece = text.substr(offset, size);
        offset += size;
        return piece;
      },
      60000, {"type", "--seed", "5"});
  EXPECT_TRUE(piped.exited && piped.exitStatus == 0);
  EXPECT_TRUE(one.output == piped.output) << "the pipe's pieces change the output";
}

// Batches whose typing (five copies of each line) is written in several
// flushes of a thread's output, mid-line: the bytes of the text's pieces,
// cut between lines and each typed in one flush.
TEST_F(TypolabTypeTest, OutputWrittenInFlushesIsThatOfItsPieces) {
  const std::string text = sampleText(50000, 4);
  ASSERT_GT(text.size(), 2u << 20);
  auto typeFile = [this](const std::string& input) {
    writeFile(path("in"), input);
    FilterStreams streams;
    streams.inputPath = path("in");
    FilterResult result =
        runFilter(typolab, {"type", "--seed", "3", "--copies", "5", "--threads", "1"}, streams);
    EXPECT_TRUE(result.exited && result.status == 0) << result.describe();
    return result.output;
  };
  std::string joined;
  for (std::size_t begin = 0; begin < text.size();) {
    std::size_t newline = text.find('\n', std::min(text.size(), begin + (256u << 10)));
    std::size_t end = newline == std::string::npos ? text.size() : newline + 1;
    joined += typeFile(text.substr(begin, end - begin));
    begin = end;
  }
  EXPECT_TRUE(typeFile(text) == joined) << "the flushes change the output";
}

// A line of 256 MB of words, generated here, is typed with a peak memory
// under 64 MB; with two copies a line over the bound is refused after the
// lines before it.
TEST_F(TypolabTypeTest, HugeLineInBoundedMemory) {
  {
    std::ofstream out(path("huge"), std::ios::binary);
    std::string block;
    for (int i = 0; block.size() < (1u << 20); ++i) block += (i % 7 == 0) ? "Typing, " : "words ";
    block.resize(1u << 20);
    for (int i = 0; i < 256; ++i) out << block;
    out << "\n";
    ASSERT_TRUE(out.good());
  }
  FilterStreams streams;
  streams.inputPath = path("huge");
  streams.outputPath = "/dev/null";
  FilterResult result = runFilter(typolab, {"type", "--seed", "1"}, streams, 50000);
  EXPECT_TRUE(result.exited && result.status == 0) << result.describe();
#if defined(__SANITIZE_ADDRESS__)
  // AddressSanitizer's shadow memory and quarantine are no part of the
  // program's own peak; the plain build checks it.
#else
  EXPECT_LT(result.maxResidentKb, 64 * 1024);
#endif
  std::remove(path("huge").c_str());
  FilterResult refused = runFilterOn(typolab, {"type", "--seed", "1", "--copies", "2"},
                                     "x\n" + std::string(1100000, 'y') + "\n");
  EXPECT_TRUE(refused.exited && refused.status == 1) << refused.describe();
  EXPECT_EQ("typolab: line 2 is longer than 1048576 bytes, which --copies above 1 cannot type\n",
            refused.errors);
  EXPECT_EQ(2u, splitLines(refused.output).size());
}

// Under GNU parallel, which splits the input between lines, the output is
// the single process's.
TEST_F(TypolabTypeTest, GnuParallelGivesTheSameOutput) {
  if (access("/usr/bin/parallel", X_OK) != 0) {
    GTEST_SKIP() << "GNU parallel is not installed (apt-get install parallel)";
  }
  std::string text = sampleText(30000, 4) + "\n";
  writeFile(path("in"), text);
  FilterStreams streams;
  streams.inputPath = path("in");
  FilterResult parallel = runFilter(
      "/usr/bin/parallel",
      {"--will-cite", "--pipe", "--keep-order", "--block", "100k", typolab, "type", "--seed", "7"},
      streams);
  ASSERT_TRUE(parallel.exited && parallel.status == 0) << parallel.describe();
  EXPECT_TRUE(parallel.output == type({"type", "--seed", "7"}, text));
}

}  // namespace

}  // namespace typosim
