// Typing a long article gives, byte for byte, the console text and the file
// of a plain reference that recomputes every table at every step, at several
// seeds and at odd parameters, with parameter changes in between.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "models/parameters.h"
#include "simulation/article_corruption.h"
#include "testing/captured_output.h"
#include "testing/reference_typing.h"
#include "testing/temp_folder.h"
#include "testing/test_draws.h"

namespace typosim {

namespace {

// The sample article, and a line of characters outside the alphabet.
std::string longArticle() {
  return readFile(TYPOSIM_SAMPLE_ARTICLE) + "\nTalvo's 42 [b]ig ~x_y {z} `q` | caf\xc3\xa9 A-Z.\n";
}

std::vector<std::string> wordsOf(const std::string& text) {
  std::istringstream stream(text);
  std::vector<std::string> words;
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

struct OddParameters {
  const char* name;
  ModelParameters parameters;
};

// Each set changes some parameters from the defaults, with the complements
// kept as the reset dialogs keep them.
const OddParameters parameterSets[] = {
    {"defaults", defaultModelParameters},
    {"P_hit 1", {0.2, 0.8, 2.0, 1.0, 1 - 1.0, 2.0}},
    {"deg_kb 0.5", {0.2, 0.8, 2.0, 0.6, 0.4, 0.5}},
    {"deg_kb 0", {0.2, 0.8, 2.0, 0.6, 0.4, 0.0}},
    {"deg_sp 1", {0.2, 0.8, 1.0, 0.6, 0.4, 2.0}},
    {"P_moveOn 0", {1 - 0.0, 0.0, 2.0, 0.6, 0.4, 2.0}},
    {"P_hit 1.5, P_moveOn 0.3, deg_sp 0.5", {1 - 0.3, 0.3, 0.5, 1.5, 1 - 1.5, 3.0}},
    {"defaults again", defaultModelParameters},
};

TEST(TypingEquivalenceTest, ArticleTypingMatchesThePlainReference) {
  TempFolder folder("equivalence");
  ASSERT_FALSE(folder.path().empty());
  const std::string article = folder.file("TalvoVision.txt");
  const std::string output = folder.file("1_CorruptedTalvoVision.txt");
  ASSERT_TRUE(writeFile(article, longArticle()));
  const std::vector<std::string> words = wordsOf(longArticle());
  for (std::uint32_t seed : {1u, 7u, 1700000000u}) {
    for (const OddParameters& set : parameterSets) {
      SCOPED_TRACE(std::string(set.name) + ", seed " + std::to_string(seed));
      testDraws().parameters = set.parameters;
      seedDraws(seed);
      std::string console;
      {
        CapturedOutput captured;
        typeArticle(testDraws(), output.c_str(), article.c_str(), false);
        console = captured.text();
      }
      seedDraws(seed);
      ReferenceTyping expected =
          referenceTypeWords(testDraws().parameters, testDraws().generator, words);
      ASSERT_EQ(console, expected.console);
      ASSERT_EQ(readFile(output), expected.file);
    }
  }
  testDraws().parameters = defaultModelParameters;
}

}  // namespace

}  // namespace typosim
