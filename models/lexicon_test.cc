// The lexicon: which words it keeps, their priors, and the letters its
// trees record at each later position.
#include "models/lexicon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

TEST(LexiconTest, KeepsDistinctLetterWordsWithMergedCounts) {
  Lexicon lexicon;
  buildLexicon({{"his", 1}, {"Talvo", 5}, {"his", 3}, {"a-b", 2}, {"", 1}, {"hi", 4}}, &lexicon);
  ASSERT_EQ(lexicon.words, (std::vector<std::string>{"hi", "his"}));
  EXPECT_DOUBLE_EQ(lexicon.logPrior[0], std::log(4.0 / 8.0));
  EXPECT_DOUBLE_EQ(lexicon.logPrior[1], std::log(0.5));
}

// The set of letters at each position below a node, as bits.
unsigned lettersOf(const char* letters) {
  unsigned bits = 0;
  for (const char* c = letters; *c != '\0'; ++c) bits |= 1u << (*c - 'a');
  return bits;
}

TEST(LexiconTest, NodesKnowTheLettersAtEachLaterPosition) {
  Lexicon lexicon;
  buildLexicon({{"cat", 1}, {"cot", 1}, {"dog", 1}, {"cut", 1}}, &lexicon);
  ASSERT_EQ(lexicon.trees.size(), 1u);
  const LexiconTree& tree = lexicon.trees[0];
  const LexiconNode& root = tree.nodes[0];
  const unsigned* atRoot = &tree.positionLetters[root.lettersAt];
  EXPECT_EQ(atRoot[0], lettersOf("cd"));
  EXPECT_EQ(atRoot[1], lettersOf("aou"));
  EXPECT_EQ(atRoot[2], lettersOf("tg"));
  EXPECT_EQ(root.laterLetters, lettersOf("cdaoutg"));
  const LexiconNode& c = tree.nodes[root.firstChild];
  ASSERT_EQ(c.letter, 'c');
  const unsigned* belowC = &tree.positionLetters[c.lettersAt];
  EXPECT_EQ(belowC[0], lettersOf("aou"));
  EXPECT_EQ(belowC[1], lettersOf("t"));
  EXPECT_EQ(c.laterLetters, lettersOf("aout"));
}

}  // namespace
