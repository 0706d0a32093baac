// typolab fit run as people use it: the parameters file it writes is the
// library's fit, readable by typolab type; the log-likelihoods on standard
// error; a progress line only on a terminal; nothing written for bad input.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "models/keyboard_layout.h"
#include "models/parameter_fitting.h"
#include "testing/filter_run.h"
#include "testing/program_driver.h"
#include "testing/temp_folder.h"
#include "testing/typed_pairs.h"
#include "typolab/layout_file.h"
#include "typolab/learned_keys_file.h"
#include "typolab/number_text.h"
#include "typolab/parameters_file.h"

namespace typosim {

namespace {

const ModelParameters truth = typist(0.85, 3, 0.9, 4);

std::string perPair(double logLikelihood, double pairs) {
  return numberText(logLikelihood / pairs);
}

TEST(TypolabFitTest, WritesTheLibrarysEstimatesInTheParametersFormat) {
  for (bool errorsOnly : {false, true}) {
    SCOPED_TRACE(errorsOnly ? "errors only" : "all pairs");
    std::vector<TypingPair> pairs = typedPairs(truth, 3000, 11);
    std::vector<TypingPair> counted = errorsOnly ? errorsOf(pairs) : pairs;
    FitSettings settings;
    settings.errorsOnly = errorsOnly;
    FitResult fit = fitParameters(defaultModelParameters, counted, settings);
    std::vector<std::string> args = {"fit"};
    if (errorsOnly) args.push_back("--errors-only");
    FilterResult result = runFilterOn(TYPOLAB_BINARY, args, pairLines(pairs));
    ASSERT_TRUE(result.exited && result.status == 0) << result.describe();
    EXPECT_EQ(result.output, parametersFileText(fit.typist));
    double n = 0, right = 0;
    for (const TypingPair& pair : pairs) {
      n += errorsOnly && pair.typed == pair.wanted ? 0 : pair.count;
      right += pair.typed == pair.wanted ? pair.count : 0;
    }
    std::string expected = "typolab: log-likelihood per pair: start " +
                           perPair(fit.startLogLikelihood, n) + ", end " +
                           perPair(fit.endLogLikelihood, n) + " after " +
                           std::to_string(fit.iterations) + " iterations\n";
    if (errorsOnly) {
      expected = "typolab: " + numberText(right) + " pairs typed right left out (--errors-only)\n" +
                 expected;
    }
    EXPECT_EQ(result.errors, expected);

    TempFolder folder;
    ASSERT_TRUE(writeFile(folder.file("fitted.txt"), result.output));
    TypistParameters readBack;
    std::string error;
    ASSERT_TRUE(readParametersFile(folder.file("fitted.txt"), &readBack, &error)) << error;
    EXPECT_EQ(readBack.model.P_hit, fit.parameters.P_hit);
    EXPECT_EQ(readBack.model.deg_sp, fit.parameters.deg_sp);
    FilterResult typed =
        runFilterOn(TYPOLAB_BINARY,
                    {"type", "--seed", "1", "--parameters", folder.file("fitted.txt")}, "his\n");
    EXPECT_TRUE(typed.exited && typed.status == 0) << typed.describe();
  }
}

TEST(TypolabFitTest, WritesNothingWhenALineIsNoPairOfLetters) {
  struct Case {
    std::string input;
    std::string errors;
  };
  const Case cases[] = {
      {"his\ths\nhis\th1s\n", "typolab: input line 2: 'h1s' is not letters a-z\n"},
      {std::string("his\th\0s\r\n", 8), "typolab: input line 1: 'h\\x00s' is not letters a-z\n"},
      {"h\x1b[2Js\this\n", "typolab: input line 1: 'h\\x1b[2js' is not letters a-z\n"},
      {"his\n", "typolab: input line 1: not two words separated by one tab\n"},
      {"", "typolab: no pairs to fit\n"},
  };
  for (const Case& c : cases) {
    FilterResult result = runFilterOn(TYPOLAB_BINARY, {"fit"}, c.input);
    EXPECT_TRUE(result.exited && result.status == 1) << result.describe();
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.errors, c.errors);
  }
  FilterResult result = runFilterOn(TYPOLAB_BINARY, {"fit", "--errors-only"}, "his\this\n");
  EXPECT_EQ(result.errors, "typolab: no pairs to fit\n");
}

// On QWERTY with swaps, fit writes the library's fit with its P_swap and
// layout lines; a layout file named relative to the start file is written
// by its absolute path, so the output reads back from any folder.
TEST(TypolabFitTest, FitsSwapsOnALayoutAndWritesBothLines) {
  TypistParameters typist = TypistParameters(truth);
  typist.P_swap = 0.05;
  std::string error;
  ASSERT_TRUE(layoutByName("qwerty", "", &typist.keyboard, &error)) << error;
  std::vector<TypingPair> pairs = typedPairs(typist, 3000, 11);
  TypistParameters start;
  start.keyboard = typist.keyboard;
  start.P_swap = 0.01;
  FitResult fit = fitParameters(start, pairs, FitSettings());
  FilterResult result =
      runFilterOn(TYPOLAB_BINARY, {"fit", "--layout", "qwerty", "--swaps"}, pairLines(pairs));
  ASSERT_TRUE(result.exited && result.status == 0) << result.describe();
  EXPECT_EQ(result.output, parametersFileText(fit.typist));
  EXPECT_NE(result.output.find("\nP_swap = 0.0"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("\nlayout = qwerty\n"), std::string::npos) << result.output;

  TempFolder folder;
  ASSERT_TRUE(writeFile(folder.file("start.txt"), "layout = us.layout\n"));
  ASSERT_TRUE(writeFile(folder.file("us.layout"),
                        readFile(std::string(TYPOSIM_LAYOUTS_FOLDER) + "/us-qwerty.layout")));
  result = runFilterOn(TYPOLAB_BINARY, {"fit", "--parameters", folder.file("start.txt")},
                       pairLines(pairs));
  ASSERT_TRUE(result.exited && result.status == 0) << result.describe();
  EXPECT_NE(result.output.find("\nlayout = " + folder.file("us.layout") + "\n"), std::string::npos)
      << result.output;
  result =
      runFilterOn(TYPOLAB_BINARY, {"fit", "--layout", folder.file("missing.layout")}, "a\tb\n");
  EXPECT_TRUE(result.exited && result.status == 2) << result.describe();
}

// With --insertions, fit writes the library's fit with the inserted keys'
// lines, which read back as the fit's own; without it a start's inserted
// keys are written as given.
TEST(TypolabFitTest, FitsInsertedKeysAndWritesTheirLines) {
  TypistParameters typist = TypistParameters(truth);
  typist.insert.P_insert = 0.05;
  std::vector<TypingPair> pairs = typedPairs(typist, 3000, 11);
  TypistParameters start;
  start.insert.P_insert = 0.01;
  FitSettings settings;
  settings.insertions = true;
  FitResult fit = fitParameters(start, pairs, settings);
  FilterResult result = runFilterOn(TYPOLAB_BINARY, {"fit", "--insertions"}, pairLines(pairs));
  ASSERT_TRUE(result.exited && result.status == 0) << result.describe();
  EXPECT_EQ(result.output, parametersFileText(fit.typist));
  EXPECT_NE(result.output.find("\nP_insert = 0.0"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("\ninsert_keys = "), std::string::npos) << result.output;
  TempFolder folder;
  ASSERT_TRUE(writeFile(folder.file("fitted.txt"), result.output));
  TypistParameters back;
  std::string error;
  ASSERT_TRUE(readParametersFile(folder.file("fitted.txt"), &back, &error)) << error;
  EXPECT_EQ(0, std::memcmp(&back.insert, &fit.typist.insert, sizeof back.insert));
  ASSERT_TRUE(writeFile(folder.file("start.txt"), "P_insert = 0.02\n"));
  result = runFilterOn(TYPOLAB_BINARY, {"fit", "--parameters", folder.file("start.txt")},
                       pairLines(pairs));
  ASSERT_TRUE(result.exited && result.status == 0) << result.describe();
  EXPECT_NE(result.output.find("\nP_insert = 0.02\n"), std::string::npos) << result.output;
}

// Rows learned from typings of a typist who types each letter as the
// letter seven places on in the alphabet one time in ten (far from it on
// QWERTY: 'e' as 'l'): fit --learned-keys finds that share, names the file it
// wrote, and the written parameters read back to the same rows.
TEST(TypolabFitTest, LearnsTheRowsOfTheKeysFromTypings) {
  TypistParameters typist = TypistParameters(truth);
  typist.keyboard = usQwertyChoice();
  LearnedKeys rows;
  for (int w = 0; w < 26; ++w) {
    buildChosenKeyboardPrTable(typist.model, typist.keyboard, static_cast<char>('a' + w),
                               rows.rows[w]);
    int far = (w + 7) % 26;
    for (int t = 0; t < 26; ++t)
      rows.rows[w][t] *= t == far ? 0.0 : 0.9 / (1.0 - rows.rows[w][far]);
    rows.rows[w][far] = 0.1;
  }
  rows.on = true;
  typist.keyboard.learned = rows;
  std::vector<TypingPair> pairs = typedPairs(typist, 2000, 5);

  TempFolder folder;
  FilterResult result = runFilterOn(
      TYPOLAB_BINARY, {"fit", "--layout", "qwerty", "--learned-keys", folder.file("keys.txt")},
      pairLines(pairs));
  ASSERT_TRUE(result.exited && result.status == 0) << result.describe();
  EXPECT_NE(result.output.find("\nconfusions = " + folder.file("keys.txt") + "\n"),
            std::string::npos)
      << result.output;
  EXPECT_NE(result.errors.find("typolab: learned keys smoothed with weight "), std::string::npos)
      << result.errors;
  ASSERT_TRUE(writeFile(folder.file("fitted.txt"), result.output));
  TypistParameters fitted;
  std::string error;
  ASSERT_TRUE(readParametersFile(folder.file("fitted.txt"), &fitted, &error)) << error;
  ASSERT_TRUE(fitted.keyboard.learned.on);
  const double* e = fitted.keyboard.learned.rows['e' - 'a'];
  EXPECT_NEAR(e['l' - 'a'], 0.1, 0.03);
  EXPECT_NEAR(e['e' - 'a'], rows.rows['e' - 'a']['e' - 'a'], 0.03);
  EXPECT_LT(e['p' - 'a'], 0.01);
  EXPECT_EQ(parametersFileText(fitted), result.output);
}

// The fits of --learned-keys run together on threads: the parameters, the
// messages and the learned keys file are the same bytes for any number of
// threads, and the learned rows are the library's serial fit's.
TEST(TypolabFitTest, LearnedKeysAreTheSameBytesOnAnyNumberOfThreads) {
  TypistParameters typist = TypistParameters(truth);
  typist.keyboard = usQwertyChoice();
  typist.P_swap = 0.03;
  std::vector<TypingPair> pairs = typedPairs(typist, 250, 9);
  TypistParameters start;
  start.keyboard = usQwertyChoice();
  start.P_swap = 0.01;
  start.P_undouble = 0.01;
  start.insert.P_insert = 0.01;
  FitSettings settings;
  settings.errorsOnly = true;
  settings.fitUndouble = true;
  settings.insertions = true;
  settings.learnKeys = true;
  KeySmoothingChoice choice;
  FitResult serial = fitLearnedKeys(start, pairs, settings, &choice);

  TempFolder folder;
  std::string firstOutput, firstErrors;
  for (const char* threads : {"1", "2", "3", "8"}) {
    SCOPED_TRACE(std::string(threads) + " threads");
    std::string keys = folder.file(std::string("keys-") + threads + ".txt");
    FilterResult result =
        runFilterOn(TYPOLAB_BINARY,
                    {"fit", "--errors-only", "--layout", "qwerty", "--swaps", "--undouble",
                     "--insertions", "--threads", threads, "--learned-keys", keys},
                    pairLines(pairs));
    ASSERT_TRUE(result.exited && result.status == 0) << result.describe();
    LearnedKeys rows = serial.typist.keyboard.learned;
    rows.name = keys;
    EXPECT_EQ(readFile(keys), learnedKeysFileText(rows));
    std::string named = result.output;
    named.replace(named.find(keys), keys.size(), "KEYS");
    if (firstOutput.empty()) {
      firstOutput = named;
      firstErrors = result.errors;
    }
    EXPECT_EQ(named, firstOutput);
    EXPECT_EQ(result.errors, firstErrors);
  }
}

// A layout file whose path holds a '#' and ends in a blank: the line fit
// writes for it reads back, and type then types on that very layout.
TEST(TypolabFitTest, ALayoutPathWithACommentMarkAndABlankReadsBack) {
  TempFolder folder;
  const std::string layout = readFile(std::string(TYPOSIM_LAYOUTS_FOLDER) + "/de.layout");
  const std::string odd = folder.file("my #1 layout ");
  ASSERT_TRUE(writeFile(odd, layout));
  ASSERT_TRUE(writeFile(folder.file("plain.layout"), layout));
  FilterResult fit = runFilterOn(TYPOLAB_BINARY, {"fit", "--layout", odd},
                                 "the\tteh\nhis\this\nword\twprd\nkey\tkez\n");
  ASSERT_TRUE(fit.exited && fit.status == 0) << fit.describe();
  const std::string written = "layout = \"" + odd + "\"\n";
  ASSERT_NE(fit.output.find(written), std::string::npos) << fit.output;
  ASSERT_TRUE(writeFile(folder.file("fitted.txt"), fit.output));
  std::string plain = fit.output;
  plain.replace(plain.find(written), written.size(), "layout = plain.layout\n");
  ASSERT_TRUE(writeFile(folder.file("plain.txt"), plain));
  const std::string text = "The quick brown fox jumps over the lazy dog.\n";
  FilterResult typed = runFilterOn(
      TYPOLAB_BINARY, {"type", "--seed", "3", "--parameters", folder.file("fitted.txt")}, text);
  ASSERT_TRUE(typed.exited && typed.status == 0) << typed.describe();
  FilterResult expected = runFilterOn(
      TYPOLAB_BINARY, {"type", "--seed", "3", "--parameters", folder.file("plain.txt")}, text);
  EXPECT_EQ(typed.output, expected.output) << expected.describe();
  EXPECT_EQ(typed.errors, "");
}

// The progress line is rewritten in place on a terminal and absent in a
// pipe (the test above compares standard error whole).
TEST(TypolabFitTest, ShowsProgressOnATerminal) {
  TempFolder folder;
  ASSERT_TRUE(writeFile(folder.file("pairs.txt"), pairLines(typedPairs(truth, 2000, 12))));
  program_driver::PtySession session(TYPOLAB_BINARY, folder.path(), {"fit", "pairs.txt"});
  ASSERT_TRUE(session.started()) << session.output();
  EXPECT_TRUE(session.waitFor("\rtypolab: iteration 1, log-likelihood per pair -"))
      << session.output();
  EXPECT_TRUE(session.waitFor("\r\ntypolab: log-likelihood per pair: start")) << session.output();
  program_driver::RunResult result = session.waitExit();
  EXPECT_TRUE(result.exited && result.exitStatus == 0) << session.output();
}

}  // namespace

}  // namespace typosim
