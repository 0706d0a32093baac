// The typing commands A and B through the built program, in a temporary
// folder: the prompts, the result lines, the traces and the files written.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/article_files.h"
#include "testing/expected_texts.h"
#include "testing/program_fixture.h"
#include "testing/text_lines.h"

namespace typosim {

namespace {

// The parameter block that both commands print right after the echoed command letter, before any
// prompt or announcement.
const std::string parameters = expected::keyboardParameters("0.6", "0.4", "2") +
                               expected::spellingParameters("0.2", "0.8", "2");
const std::string charPrompt = "\nNow give me a character to type for 10 times:";
const std::string wordPrompt = "\nNow give me a word (upto 20 characters) to type (10 times):";
// The pressed key must be a letter, but a state's character may be anything, since words such as
// "Hello," also have states for their punctuation.
const std::regex traceLine(
    R"('([a-z])' pressed, Current state:.,\d+ The next state: (The final state|.,\d+))");

// The letters pressed in the trace lines among `lines`.
std::string pressedLetters(const std::vector<std::string>& lines) {
  std::string letters;
  std::smatch match;
  for (const std::string& line : lines) {
    // The whole line has to match, so headings, warnings and blank lines among the trace add no
    // letters and callers can pass unfiltered output.
    if (std::regex_match(line, match, traceLine)) letters += match[1].str();
  }
  return letters;
}

// Adds to the program fixture a reader for files in the run's folder and the check of A's word
// passes, which ties each result line to the trace printed before it. What is typed varies from
// run to run, so the tests compare parts of the output with each other instead of with fixed
// words.
class TypingPipeTest : public ProgramTest {
 protected:
  std::string file(const std::string& name) { return readFile(workDir_ + "/" + name); }

  // Checks the ten word passes of A for `word`: each pass's trace spells the
  // typed word of its result line.
  void expectWordPasses(const std::string& output, const std::string& word) {
    size_t start = output.find(wordPrompt);
    ASSERT_NE(std::string::npos, start) << "raw output:\n" << output;
    std::vector<std::string> lines = splitLines(output.substr(start + wordPrompt.size()));
    std::vector<std::string> pass;
    int passes = 0;
    std::smatch match;
    // The pattern itself contains )" and would end a plain raw string there, hence the delimiter
    // "re".
    const std::regex result(R"re(\[(\d+)\]: get "([a-z]*)" while trying to type "(.*)")re");
    for (const std::string& line : lines) {
      if (!std::regex_match(line, match, result)) {
        // A pass prints its trace before its result, so lines are gathered until a result line
        // closes the pass.
        pass.push_back(line);
        continue;
      }
      ++passes;
      EXPECT_EQ(std::to_string(passes), match[1].str());
      EXPECT_EQ(word, match[3].str());
      EXPECT_EQ(match[2].str(), pressedLetters(pass)) << "raw output:\n" << output;
      // Without this the next result would be compared with the letters of all passes so far.
      pass.clear();
    }
    // Needed because the loop checks nothing when no result line matches.
    EXPECT_EQ(10, passes) << "raw output:\n" << output;
  }
};

// In the input the first a is the command, the second the character to type, "his" the word and
// "?" the key for the banner. The end of input then ends the run at the menu.
TEST_F(TypingPipeTest, ACommandTypesACharacterThenAWordTenTimesEach) {
  std::string output = run("aa\nhis\n?");
  std::string expectedStart = expected::menu() + "a\n" + parameters + charPrompt;
  ASSERT_EQ(expectedStart, output.substr(0, expectedStart.size())) << "raw output:\n" << output;
  std::string charPasses =
      output.substr(expectedStart.size(), output.find(wordPrompt) - expectedStart.size());
  // The typed letter may be any, as a press can miss, while the wanted one stays "a". The pattern
  // fixes the number of passes at ten but not the order of their numbers.
  std::regex tenPasses(R"((\n\[(10|[1-9])\]: get "[a-z]" while trying to type "a"\n\n\n){10})");
  EXPECT_TRUE(std::regex_match(charPasses, tenPasses)) << "raw output:\n" << charPasses;
  expectWordPasses(output, "his");
  std::string end = expected::banner("[Simulation of typing behavior.]") + expected::menu();
  EXPECT_EQ(end, output.substr(output.size() - end.size()));
}

TEST_F(TypingPipeTest, TheRestOfTheCharacterReplyBecomesTheWord) {
  // "ab": a is the character, b the word, taken without waiting for a line;
  // the banner's key is then "?", and the end of input ends the run.
  std::string output = run("aab\n?");
  expectWordPasses(output, "b");
  std::string end = expected::banner("[Simulation of typing behavior.]") + expected::menu();
  EXPECT_EQ(end, output.substr(output.size() - end.size()));
}

// Here x is the character, and the reply's first run of 30 letters is cut after t, the twentieth.
TEST_F(TypingPipeTest, AWordReplyIsCutAtTwentyCharacters) {
  std::string output = run("ax\nabcdefghijklmnopqrstuvwxyzabcd more\n?");
  expectWordPasses(output, "abcdefghijklmnopqrst");
}

TEST_F(TypingPipeTest, BCommandTypesTheArticleIntoTwoFiles) {
  writeFile(workDir_ + "/TalvoVision.txt", "his right\nHello, World!\n");
  std::string output = run("b ?");
  std::string announcement = expected::menu() + "b\n" + parameters +
                             "\n[Now typing the whole Talvo vision article twice]:\n"
                             "\nPress any key to continue\n[_1_CorruptedTalvoVision1.txt]\n";
  ASSERT_EQ(announcement, output.substr(0, announcement.size())) << "raw output:\n" << output;
  size_t second = output.find(
      "\n[Now typing the whole Talvo vision article into]:\n"
      "[_2_CorruptedTalvoVision1.txt]\n");
  ASSERT_NE(std::string::npos, second) << "raw output:\n" << output;
  const std::vector<std::string> words = {"his", "right", "Hello,", "World!"};
  // The output is cut at the second announcement, so that each file is compared with the trace of
  // its own typing: both sections hold headings for the same four words.
  const std::string sections[2] = {output.substr(announcement.size(), second - announcement.size()),
                                   output.substr(second)};
  const std::string files[2] = {firstCorruptedFileName, secondCorruptedFileName};
  for (int f = 0; f < 2; ++f) {
    std::vector<std::string> typed = splitLines(file(files[f]));
    // Each word of the article, split at white space with its punctuation kept, gives one line in
    // the file.
    ASSERT_EQ(words.size(), typed.size()) << file(files[f]);
    for (size_t w = 0; w < words.size(); ++w) {
      SCOPED_TRACE(files[f] + ": " + words[w]);
      EXPECT_TRUE(std::regex_match(typed[w], std::regex("[a-z]{1,99}")));
      // The console shows the word's heading, then a trace that spells the line.
      std::string heading = "\nSimulate the typing of this word:" + words[w] + "\n";
      size_t at = sections[f].find(heading);
      ASSERT_NE(std::string::npos, at) << sections[f];
      // After the last word there is no further heading: `next` is then npos, the length stays
      // larger than what is left, and substr takes the rest of the section. Lines there that are
      // not traces are skipped by pressedLetters.
      size_t next = sections[f].find("\n\nSimulate the typing", at + heading.size());
      std::string trace = sections[f].substr(at + heading.size(), next - at - heading.size());
      EXPECT_EQ(typed[w], pressedLetters(splitLines(trace))) << trace;
    }
  }
  // The keyboard warns exactly when a step wanted ',' or '!': the run's
  // second decides whether any did.
  const bool nonLetterWanted = std::regex_search(output, std::regex("Current state:[,!],"));
  const bool warned =
      output.find("The simulated 1D keyboard only supports the English alphbet\n") !=
      std::string::npos;
  EXPECT_EQ(nonLetterWanted, warned) << "raw output:\n" << output;
  std::string end =
      expected::banner("[Simulation of typing the Talvo vision statements.]") + expected::menu();
  EXPECT_EQ(end, output.substr(output.size() - end.size()));
}

TEST_F(TypingPipeTest, BCommandWithoutAnArticleReportsItTwiceAndLeavesEmptyFiles) {
  // The old content shows that the output file is emptied even when the article cannot be opened.
  writeFile(workDir_ + "/2_CorruptedTalvoVision.txt", "old content\n");
  std::string output = run("b ?");
  std::string expectedText =
      expected::menu() + "b\n" + parameters +
      "\n[Now typing the whole Talvo vision article twice]:\n"
      "\nPress any key to continue\n[_1_CorruptedTalvoVision1.txt]\n"
      "cannot open the vocabulary file:TalvoVision.txt\n"
      "\n[Now typing the whole Talvo vision article into]:\n[_2_CorruptedTalvoVision1.txt]\n"
      "cannot open the vocabulary file:TalvoVision.txt\n" +
      expected::banner("[Simulation of typing the Talvo vision statements.]") + expected::menu();
  // With no word typed nothing in the output depends on chance, so it can be compared whole.
  EXPECT_EQ(expectedText, output);
  // The names on disk differ from those announced on the console, which have a leading underscore
  // and a 1 before ".txt".
  EXPECT_EQ("", file("1_CorruptedTalvoVision.txt"));
  EXPECT_EQ("", file("2_CorruptedTalvoVision.txt"));
}

TEST_F(TypingPipeTest, BCommandGoesOnWhenAnOutputNameIsTakenByAFolder) {
  writeFile(workDir_ + "/TalvoVision.txt", "one two\n");
  // A folder of that name makes opening the file for writing fail whatever the user's rights,
  // which a read-only file would not do for root.
  ASSERT_EQ(0, mkdir((workDir_ + "/1_CorruptedTalvoVision.txt").c_str(), 0755));
  std::string output = run("b ?");
  // The second announcement directly follows the error, which shows that no word was typed for the
  // first file.
  std::string failure =
      "[_1_CorruptedTalvoVision1.txt]\n"
      "cannot open the corruptedMessageFile file:1_CorruptedTalvoVision.txt\n"
      "\n[Now typing the whole Talvo vision article into]:\n";
  EXPECT_NE(std::string::npos, output.find(failure)) << "raw output:\n" << output;
  // One line for each of the two words: the second typing is complete despite the first one's
  // failure.
  EXPECT_EQ(2u, splitLines(file("2_CorruptedTalvoVision.txt")).size());
}

}  // namespace

}  // namespace typosim
