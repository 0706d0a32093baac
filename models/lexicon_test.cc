// The lexicon: which words it keeps, their priors, and what its trees
// record below each node: the letters at each later position and the class
// of the endings.
#include "models/lexicon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

TEST(LexiconTest, KeepsDistinctLetterWordsWithMergedCounts) {
  Lexicon lexicon;
  buildLexicon({{"his", 1}, {"Talvo", 5}, {"his", 3}, {"a-b", 2}, {"", 1}, {"hi", 4}}, &lexicon);
  ASSERT_EQ(lexicon.wordCount(), 2);
  EXPECT_STREQ(lexicon.word(0), "hi");
  EXPECT_STREQ(lexicon.word(1), "his");
  EXPECT_DOUBLE_EQ(lexicon.logPrior(0), std::log(4.0 / 8.0));
  EXPECT_DOUBLE_EQ(lexicon.logPrior(1), std::log(0.5));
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
  const unsigned* atRoot = tree.positionLettersBelow(root);
  EXPECT_EQ(atRoot[0], lettersOf("cd"));
  EXPECT_EQ(atRoot[1], lettersOf("aou"));
  EXPECT_EQ(atRoot[2], lettersOf("tg"));
  EXPECT_EQ(tree.laterLetters(root), lettersOf("cdaoutg"));
  const LexiconNode& c = tree.nodes[root.firstChild];
  ASSERT_EQ(c.letter(), 'c');
  const unsigned* belowC = tree.positionLettersBelow(c);
  EXPECT_EQ(belowC[0], lettersOf("aou"));
  EXPECT_EQ(belowC[1], lettersOf("t"));
  EXPECT_EQ(tree.laterLetters(c), lettersOf("aout"));
}

// The node reached from the root by `path`, or -1.
int nodeAt(const LexiconTree& tree, const std::string& path) {
  int node = 0;
  for (char letter : path) {
    const LexiconNode& parent = tree.nodes[node];
    int next = -1;
    for (int c = 0; c < tree.childCount(parent); ++c) {
      if (tree.nodes[parent.firstChild + c].letter() == letter) next = parent.firstChild + c;
    }
    if (next < 0) return -1;
    node = next;
  }
  return node;
}

// The endings a class stands for, spelt out through its edges.
std::set<std::string> endingsOf(const LexiconTree& tree, int id) {
  const EndingClass& ending = tree.classes[id];
  if (ending.edgeCount == 0) return {""};
  std::set<std::string> endings;
  for (int e = ending.firstEdge; e < ending.firstEdge + ending.edgeCount; ++e) {
    EXPECT_LT(tree.edges[e].target, id) << "a class comes after those its edges lead to";
    EXPECT_EQ(tree.classes[tree.edges[e].target].position, ending.position + 1);
    for (const std::string& rest : endingsOf(tree, tree.edges[e].target)) {
      endings.insert(static_cast<char>('a' + tree.edges[e].letter) + rest);
    }
  }
  return endings;
}

TEST(LexiconTest, NodesWithTheSameEndingsShareOneClass) {
  Lexicon lexicon;
  buildLexicon({{"cat", 1}, {"bat", 1}, {"cot", 1}, {"dog", 1}, {"bog", 1}}, &lexicon);
  const LexiconTree& tree = lexicon.trees[0];
  auto classAt = [&tree](const std::string& path) { return tree.nodes[nodeAt(tree, path)].endingClass; };
  EXPECT_EQ(classAt("ca"), classAt("ba"));
  EXPECT_EQ(classAt("ca"), classAt("co"));
  EXPECT_EQ(classAt("do"), classAt("bo"));
  EXPECT_NE(classAt("ca"), classAt("do"));
  EXPECT_NE(classAt("b"), classAt("c"));
  EXPECT_EQ(endingsOf(tree, classAt("")), (std::set<std::string>{"cat", "bat", "cot", "dog", "bog"}));
  EXPECT_EQ(endingsOf(tree, classAt("c")), (std::set<std::string>{"at", "ot"}));
  EXPECT_EQ(endingsOf(tree, classAt("b")), (std::set<std::string>{"at", "og"}));
  EXPECT_EQ(tree.classes[classAt("c")].position, 1);
  EXPECT_EQ(endingsOf(tree, classAt("cat")), (std::set<std::string>{""}));
}

}  // namespace
