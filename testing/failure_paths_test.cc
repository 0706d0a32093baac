// Every failure path through the built program: bad articles, unwritable
// outputs, bad replies, odd keys and the end of input in the middle of each
// command; each run must end with status 0 and lose no file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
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

// These names are at namespace scope so that the captureless lambdas in the case tables can use
// them.
const char* const article = articleFileName;
const char* const firstOutput = firstCorruptedFileName;
const char* const secondOutput = secondCorruptedFileName;

class FailurePathTest : public ProgramTest {
 protected:
  // Checks that an output file holds `lines` typed words of 1 to 99 letters.
  void expectTypedLines(const std::string& name, int lines) {
    // A file that does not exist reads as "<missing>", which is neither empty nor made of letters.
    // So asking for 0 lines also demands that the file was created.
    std::vector<std::string> typed = splitLines(readFile(path(name)));
    // ASSERT leaves only this helper, not the calling test, which goes on with its next check.
    ASSERT_EQ(static_cast<size_t>(lines), typed.size()) << name;
    for (const std::string& line : typed)
      EXPECT_TRUE(std::regex_match(line, std::regex("[a-z]{1,99}"))) << line;
  }
};

// An article that the B command cannot read whole, or reads with odd bytes.
struct ArticleCase {
  // Becomes the last part of the test's name, so it must be unique in the table and hold no blanks
  // or punctuation.
  const char* name;
  std::function<void(const std::string& dir)> make;  // lays out the folder
  const char* message;                               // printed once per output file, or ""
  int typedLines;                                    // lines in each output file
  bool needsNonRoot;                                 // permissions do not bind root
};

// A free function taking the folder, because the lambdas in the case table have no fixture and so
// cannot reach workDir_.
void writeArticle(const std::string& dir, const std::string& text) {
  writeFile(dir + "/" + article, text);
}

// 4500 words of five bytes make 22,500 bytes. The case that uses this text expects 3999 typed
// lines, which is the first 19,995 bytes.
std::string manyWords() {
  std::string text;
  for (int i = 0; i < 4500; ++i) text += "word ";
  return text;
}

// googletest finds this overload through the argument's namespace and shows the case by name;
// without it a failure would dump the bytes of the struct.
void PrintTo(const ArticleCase& c, std::ostream* os) { *os << c.name; }

class ArticleFailureTest : public FailurePathTest,
                           public ::testing::WithParamInterface<ArticleCase> {};

TEST_P(ArticleFailureTest, BReportsItAndWritesWhatItCould) {
  const ArticleCase& c = GetParam();
  // The skip returns before the folder is laid out. Root could open a file of mode 0, and the
  // expected message would not appear.
  if (c.needsNonRoot && geteuid() == 0) GTEST_SKIP() << "file permissions do not bind root";
  c.make(workDir_);
  // Read after the layout and before the run. For the Missing case both readings give "<missing>",
  // so the later comparison also shows that B creates no article.
  std::string before = readFile(path(article));
  // After b, the blank answers the pause between the two output files, "?" the closing banner, and
  // q quits.
  std::string output = run("b ?q");
  // An empty message means there is nothing to count; the empty string occurs in every text, so a
  // count of it would say nothing.
  if (*c.message) {
    EXPECT_EQ(2, countOf(output, c.message)) << "raw output:\n" << output;
  }
  EXPECT_EQ(1, countOf(output, "[Simulation of typing the Talvo vision statements.] done.\n"));
  EXPECT_EQ(before, readFile(path(article))) << "the article must stay as it was";
  // Both files are checked, as the article is read anew for each of them and must give the same
  // number of words.
  expectTypedLines(firstOutput, c.typedLines);
  expectTypedLines(secondOutput, c.typedLines);
}

// The expected line counts show how the article is split. "NulBytes" passes its length, 14,
// because a plain literal would end at the first NUL; its three lines mean that NUL separates
// words. The token of 500 letters still counts as one word, giving 2 lines with "end", and its
// typed form must stay within 99 letters.
INSTANTIATE_TEST_SUITE_P(
    Articles, ArticleFailureTest,
    ::testing::Values(
        ArticleCase{"Missing", [](const std::string&) {},
                    "cannot open the vocabulary file:TalvoVision.txt\n", 0, false},
        ArticleCase{"Empty", [](const std::string& d) { writeArticle(d, ""); }, "", 0, false},
        ArticleCase{"WhiteSpaceOnly",
                    [](const std::string& d) { writeArticle(d, " \t\n\r\n\v\f "); }, "", 0, false},
        ArticleCase{"AFolder",
                    [](const std::string& d) { mkdir((d + "/" + article).c_str(), 0755); },
                    "cannot read the vocabulary file:TalvoVision.txt\n", 0, false},
        ArticleCase{"Unreadable",
                    [](const std::string& d) {
                      // The text goes in first, because after the chmod the test itself could no
                      // longer open the file for writing.
                      writeArticle(d, "secret words");
                      chmod((d + "/" + article).c_str(), 0);
                    },
                    "cannot open the vocabulary file:TalvoVision.txt\n", 0, true},
        ArticleCase{
            "NulBytes",
            [](const std::string& d) { writeArticle(d, std::string("one\0two\0\0three", 14)); }, "",
            3, false},
        ArticleCase{"BytesAbove127",
                    [](const std::string& d) { writeArticle(d, "caf\xc3\xa9 \xff\xfe ok\n"); }, "",
                    3, false},
        ArticleCase{"ATokenOf500Characters",
                    [](const std::string& d) { writeArticle(d, std::string(500, 'k') + " end\n"); },
                    "", 2, false},
        ArticleCase{"LargerThanTheBuffer",
                    [](const std::string& d) { writeArticle(d, manyWords()); },
                    "Not enough buffer space to read the entire vocabulary\n", 3999, false}),
    [](const ::testing::TestParamInfo<ArticleCase>& info) { return info.param.name; });

// An article that never ends, or holds nothing but a gigabyte of NUL bytes:
// B stops reading at the byte bound, reports a full buffer and goes on.
class EndlessArticleTest : public FailurePathTest,
                           public ::testing::WithParamInterface<const char*> {};

TEST_P(EndlessArticleTest, BStopsReadingAndFinishes) {
  // The parameter is a const char*, so it is wrapped in a string to compare the characters and not
  // the pointers. Any name other than "DevZero" takes the sparse-file branch.
  if (std::string(GetParam()) == "DevZero") {
    // Reading /dev/zero never meets an end of file, so only a bound inside B can end this run.
    ASSERT_EQ(0, symlink("/dev/zero", path(article).c_str()));
  } else {
    writeArticle(workDir_, "");
    // truncate() does not create a file, hence the empty article written just before. Growing it
    // to 2^30 = 1,073,741,824 bytes leaves a hole that reads as NUL bytes and takes almost no disk
    // space.
    ASSERT_EQ(0, truncate(path(article).c_str(), off_t{1} << 30));
  }
  // Started directly with its own limit of 10 seconds, so that a B that never stops reading shows
  // up as timedOut.
  program_driver::RunResult result =
      program_driver::runWithPipes(TYPOSIM_BINARY, workDir_, "b ?q", 10000);
  ASSERT_FALSE(result.timedOut) << "raw output:\n" << result.output;
  EXPECT_EQ(0, result.exitStatus) << "raw output:\n" << result.output;
  // Two reports, since the article is read once for each output file.
  EXPECT_EQ(2, countOf(result.output, "Not enough buffer space to read the entire vocabulary\n"));
  EXPECT_EQ(1,
            countOf(result.output, "[Simulation of typing the Talvo vision statements.] done.\n"));
  // NUL bytes only separate words, so the full buffer holds no word, and both output files exist
  // but are empty.
  expectTypedLines(firstOutput, 0);
  expectTypedLines(secondOutput, 0);
}

INSTANTIATE_TEST_SUITE_P(Articles, EndlessArticleTest,
                         ::testing::Values("DevZero", "SparseGigabyte"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

// A folder cannot be opened for writing, so the first output fails at its open. B must go on to
// the second file and leave the folder in place.
TEST_F(FailurePathTest, AnOutputNameTakenByAFolderIsReportedAndKept) {
  writeArticle(workDir_, "one two\n");
  ASSERT_EQ(0, mkdir(path(firstOutput).c_str(), 0755));
  std::string output = run("b ?q");
  EXPECT_EQ(
      1, countOf(output, "cannot open the corruptedMessageFile file:1_CorruptedTalvoVision.txt\n"));
  // One line for each of the two words, from the second file alone; typing for the failed file as
  // well would give 4.
  EXPECT_EQ(2, countOf(output, "\nSimulate the typing of this word:"));
  struct stat info;
  EXPECT_TRUE(stat(path(firstOutput).c_str(), &info) == 0 && S_ISDIR(info.st_mode));
  expectTypedLines(secondOutput, 2);
}

// An output file on a full disk: B reports it once, stops writing that file
// and still writes the other one in full.
class FullDiskTest : public FailurePathTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FullDiskTest, TheFailedFileIsReportedOnceAndTheOtherIsWritten) {
  const std::string full = GetParam();
  // `full` is a std::string, so this compares characters; the other file is whichever of the two
  // did not get the full disk.
  const std::string other = full == firstOutput ? secondOutput : firstOutput;
  std::string text;
  // The words run from word0 to word299. Their digits must not reach the output, as
  // expectTypedLines accepts letters only.
  for (int i = 0; i < 300; ++i) text += "word" + std::to_string(i) + " ";
  writeArticle(workDir_, text);
  // /dev/full can be opened but refuses each write with "no space left", which leads to the
  // "cannot write" report and not the "cannot open" one.
  ASSERT_EQ(0, symlink("/dev/full", path(full).c_str()));
  std::string output = run("b ?q");
  // One report for the whole file, although 300 words were meant for it.
  EXPECT_EQ(1, countOf(output, "cannot write the corruptedMessageFile file:" + full + "\n"))
      << "raw output:\n"
      << output;
  EXPECT_EQ(0, countOf(output, "cannot write the corruptedMessageFile file:" + other));
  EXPECT_EQ(1, countOf(output, "[Simulation of typing the Talvo vision statements.] done.\n"));
  expectTypedLines(other, 300);
}

// The names come from the index, because the parameters are file names with a dot, which
// googletest does not allow in a test name.
INSTANTIATE_TEST_SUITE_P(Outputs, FullDiskTest, ::testing::Values(firstOutput, secondOutput),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return info.index == 0 ? "First" : "Second";
                         });

TEST_F(FailurePathTest, AReadOnlyFolderGetsNoFiles) {
  if (geteuid() == 0) GTEST_SKIP() << "file permissions do not bind root";
  writeArticle(workDir_, "one two\n");
  // The article must be in place before the folder loses its write permission; from here on no
  // file can be created in it.
  ASSERT_EQ(0, chmod(workDir_.c_str(), 0555));
  std::string output = run("b ?q");
  EXPECT_EQ(
      1, countOf(output, "cannot open the corruptedMessageFile file:1_CorruptedTalvoVision.txt\n"));
  EXPECT_EQ(
      1, countOf(output, "cannot open the corruptedMessageFile file:2_CorruptedTalvoVision.txt\n"));
  // With neither output open, no word is typed at all.
  EXPECT_EQ(0, countOf(output, "Simulate the typing of this word:"));
}

TEST_F(FailurePathTest, LongReplyLinesAreHandledInFull) {
  // The script in order: x with 10,000 nines, far above the largest double (about 1.8e308); n to
  // the degree question and "?" for the banner; y with a reply of letters, then n and "?"; a with
  // the character "a" and a word of 10,000 letters, then "?"; z and "?" to display the values; q.
  // Any part of a long line left behind would be taken for keys and upset all that follows.
  std::string output = run("x" + std::string(10000, '9') + "\nn?" + "y" + std::string(10000, 'z') +
                           "\nn?" + "aa\n" + std::string(10000, 'w') + "\n?z?q");
  // One notice for the number out of range and one for the letters.
  EXPECT_EQ(2, countOf(output, expected::notANumber)) << "raw output:\n" << output;
  // The reports show the long word cut to a short run of w, on ten lines.
  EXPECT_EQ(10, countOf(output, "while trying to type \"wwwwwwwwwwwwwwwwwwww\"\n"));
  // Both replies were refused, so the values shown are still the ones the program starts with.
  EXPECT_NE(std::string::npos, output.find(expected::keyboardParameters("0.6", "0.4", "2") +
                                           expected::spellingParameters("0.2", "0.8", "2") +
                                           expected::banner("Display of parameter values")));
}

TEST_F(FailurePathTest, OddKeyBytesAreRejectedOneCodeAtATime) {
  // An arrow key sends escape, "[" and a letter: the letter runs its command.
  std::string output = run(std::string("\0\x7f\x80\xff\x1b[Z", 7) + "?q");
  // The six are NUL, 0x7f, 0x80, 0xff, escape and "[". The byte 0xff equals -1 as a signed char
  // and must not pass for the end of input, or Z and q would never run.
  EXPECT_EQ(6, countOf(output, expected::unknownCommand)) << "raw output:\n" << output;
  EXPECT_EQ(1, countOf(output, "Display of parameter values done.\n"));
  EXPECT_EQ(1, countOf(output, "[QUIT]:\n"));
}

// A script that ends in the middle of a command: the run ends quietly there.
struct EndOfInputCase {
  const char* name;
  // Holds no q on purpose: the input simply stops at the read that the case is named after.
  const char* script;
};

void PrintTo(const EndOfInputCase& c, std::ostream* os) { *os << c.name; }

class EndOfInputTest : public FailurePathTest,
                       public ::testing::WithParamInterface<EndOfInputCase> {};

TEST_P(EndOfInputTest, TheRunEndsWithoutAnotherMenu) {
  // Written for each case, though only the two scripts that start with b read it.
  writeArticle(workDir_, "his right\n");
  std::string output = run(GetParam().script);
  // The only prompt is the one from the start. A second would mean that the command returned to
  // the menu after its input had ended.
  EXPECT_EQ(1, countOf(output, "Your choice is: ")) << "raw output:\n" << output;
  EXPECT_EQ(0, countOf(output, "[QUIT]:"));
}

// The scripts grow by one reply at a time, so that each stops at a later read. In "x0.5\ny3\n", x
// opens the dialog, 0.5 answers the number, y asks for a new degree and 3 gives it, which leaves
// the banner's key wait to meet the end. In "y0.5\ny" the first y is the command and the last one
// the answer.
INSTANTIATE_TEST_SUITE_P(
    Commands, EndOfInputTest,
    ::testing::Values(EndOfInputCase{"SpellingDialogPrompt", "x"},
                      EndOfInputCase{"SpellingDialogQuestion", "x0.5\n"},
                      EndOfInputCase{"SpellingDialogDegree", "x0.5\ny"},
                      EndOfInputCase{"SpellingDialogBanner", "x0.5\ny3\n"},
                      EndOfInputCase{"KeyboardDialogPrompt", "y"},
                      EndOfInputCase{"KeyboardDialogDegree", "y0.5\ny"},
                      EndOfInputCase{"DisplayBanner", "z"},
                      EndOfInputCase{"KeyboardDemoBanner", "k"},
                      EndOfInputCase{"KeyboardDemoTables", "k     "},
                      EndOfInputCase{"SpellingDemo", "s"},
                      EndOfInputCase{"SpellingDemoSecondPart", "s           "},
                      EndOfInputCase{"CharacterReply", "a"}, EndOfInputCase{"WordReply", "aa\n"},
                      EndOfInputCase{"TypingBanner", "aa\nhis\n"},
                      EndOfInputCase{"ArticlePause", "b"}, EndOfInputCase{"ArticleBanner", "b "}),
    [](const ::testing::TestParamInfo<EndOfInputCase>& info) { return info.param.name; });

}  // namespace

}  // namespace typosim
