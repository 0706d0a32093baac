// The lexicon: which words it keeps, their priors, and what its trees
// record below each node: the letters at each later position and the class
// of the endings.
#include "models/lexicon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "models/random_generator.h"

namespace typosim {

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

LexiconWords wordsOf(const std::vector<std::pair<std::string, double>>& entries, bool counted) {
  LexiconWords words(counted);
  for (const auto& entry : entries) words.add(entry.first.data(), entry.first.size(), entry.second);
  return words;
}

// A prior kept apart: its duplicates add up, its words missing from the
// lexicon are ignored, a lexicon word it lacks counts half its smallest
// count, and a lexicon word listed twice counts once; the log prior is
// weighed by W.
TEST(LexiconTest, APriorKeptApartGivesTheCountsOfTheLexiconsWords) {
  WordCounts prior(
      wordsOf({{"his", 6}, {"hat", 0.5}, {"this", 2}, {"his", 4}, {"zebra", 0.2}}, true));
  EXPECT_EQ(prior.size(), 4u);
  EXPECT_EQ(prior.floorCount(), 0.1);
  for (double weight : {1.0, 0.0, 0.4, kMaxPriorWeight}) {
    SCOPED_TRACE(weight);
    Lexicon lexicon;
    buildLexicon(wordsOf({{"this", 1}, {"his", 1}, {"hs", 1}, {"his", 1}}, false), &lexicon,
                 {&prior, weight});
    ASSERT_EQ(lexicon.wordCount(), 3);
    const char* words[] = {"his", "hs", "this"};
    double counts[] = {10.0, 0.1, 2.0};
    for (int w = 0; w < 3; ++w) {
      EXPECT_STREQ(lexicon.word(w), words[w]);
      double expected = weight == 0.0 ? 0.0 : weight * std::log(counts[w] / 12.1);
      EXPECT_EQ(lexicon.logPrior(w), expected) << words[w];
    }
  }
}

// Counts whose share underflows, or whose total overflows, still give the
// log of the share, finite.
TEST(LexiconTest, ExtremeCountsGiveFiniteLogPriors) {
  Lexicon lexicon;
  buildLexicon({{"a", 1e-300}, {"b", 9e299}}, &lexicon);
  EXPECT_DOUBLE_EQ(lexicon.logPrior(0), std::log(1e-300) - std::log(9e299));
  LexiconWords many(true);
  std::string word = "aaaa";
  for (int w = 0; w < 26 * 26 * 26; ++w) {
    word[1] = static_cast<char>('a' + w / 676);
    word[2] = static_cast<char>('a' + w / 26 % 26);
    word[3] = static_cast<char>('a' + w % 26);
    many.add(word.data(), word.size(), w == 0 ? 1.0 : 9.9e299);
  }
  buildLexicon(std::move(many), &lexicon, {nullptr, 2.0});
  double logTotal = std::log(9.9e299) + std::log(26.0 * 26 * 26 - 1);
  EXPECT_NEAR(lexicon.logPrior(0), 2.0 * -logTotal, 1e-9);
  EXPECT_NEAR(lexicon.logPrior(1), 2.0 * (std::log(9.9e299) - logTotal), 1e-9);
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
  const LexiconNode root = tree.root();
  const unsigned* atRoot = tree.positionLettersBelow(root);
  EXPECT_EQ(atRoot[0], lettersOf("cd"));
  EXPECT_EQ(atRoot[1], lettersOf("aou"));
  EXPECT_EQ(atRoot[2], lettersOf("tg"));
  EXPECT_EQ(tree.laterLetters(root), lettersOf("cdaoutg"));
  const LexiconNode c = tree.child(root, 0);
  ASSERT_EQ(c.letter(), 'c');
  const unsigned* belowC = tree.positionLettersBelow(c);
  EXPECT_EQ(belowC[0], lettersOf("aou"));
  EXPECT_EQ(belowC[1], lettersOf("t"));
  EXPECT_EQ(tree.laterLetters(c), lettersOf("aout"));
}

// The node reached from the root by `path`. REQUIRES: a prefix in the tree.
LexiconNode nodeAt(const LexiconTree& tree, const std::string& path) {
  LexiconNode node = tree.root();
  for (char letter : path) {
    int next = -1;
    for (int c = 0; c < tree.childCount(node); ++c) {
      if (tree.child(node, c).letter() == letter) next = c;
    }
    if (next < 0) {
      ADD_FAILURE() << "no node at " << path;
      return tree.root();
    }
    node = tree.child(node, next);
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
  auto classAt = [&tree](const std::string& path) { return nodeAt(tree, path).endingClass; };
  EXPECT_EQ(classAt("ca"), classAt("ba"));
  EXPECT_EQ(classAt("ca"), classAt("co"));
  EXPECT_EQ(classAt("do"), classAt("bo"));
  EXPECT_NE(classAt("ca"), classAt("do"));
  EXPECT_NE(classAt("b"), classAt("c"));
  EXPECT_EQ(endingsOf(tree, classAt("")),
            (std::set<std::string>{"cat", "bat", "cot", "dog", "bog"}));
  EXPECT_EQ(endingsOf(tree, classAt("c")), (std::set<std::string>{"at", "ot"}));
  EXPECT_EQ(endingsOf(tree, classAt("b")), (std::set<std::string>{"at", "og"}));
  EXPECT_EQ(tree.classes[classAt("c")].position, 1);
  EXPECT_EQ(endingsOf(tree, classAt("cat")), (std::set<std::string>{""}));
}

// Words of 1 to 6 letters from "abcde", many sharing prefixes and endings
// (single chains among them), some twice; counts of several values when
// `counted`.
LexiconWords randomWords(bool counted, std::map<std::string, double>* kept) {
  RandomGenerator generator = {5};
  LexiconWords words(counted);
  for (int w = 0; w < 600; ++w) {
    std::string word(1 + nextRandom(generator) % 6, 'a');
    for (char& letter : word) letter = static_cast<char>('a' + nextRandom(generator) % 5);
    double count = counted ? 1.0 + nextRandom(generator) % 4 * 0.5 : 1.0;
    words.add(word.data(), word.size(), count);
    (*kept)[word] = counted ? (*kept)[word] + count : 1.0;
  }
  return words;
}

// Checks the node `node` at `prefix` against the words below it, found by
// brute force; recurses into its children.
void checkNode(const Lexicon& lexicon, const LexiconTree& tree, const LexiconNode& at,
               const std::string& prefix, const std::map<std::string, double>& logPriors) {
  SCOPED_TRACE("below '" + prefix + "'");
  std::vector<std::string> below;
  std::set<std::string> endings;
  double best = -INFINITY;
  for (const auto& word : logPriors) {
    if (word.first.size() != static_cast<size_t>(tree.length) ||
        word.first.compare(0, prefix.size(), prefix) != 0)
      continue;
    below.push_back(word.first);
    endings.insert(word.first.substr(prefix.size()));
    best = std::max(best, word.second);
  }
  ASSERT_FALSE(below.empty());
  EXPECT_EQ(tree.maxLogPrior(at), best);
  EXPECT_EQ(tree.maxPrior(at), std::exp(best));
  EXPECT_EQ(endingsOf(tree, at.endingClass), endings);
  unsigned later = 0;
  for (size_t p = prefix.size(); p < static_cast<size_t>(tree.length); ++p) {
    unsigned letters = 0;
    for (const std::string& word : below) letters |= 1u << (word[p] - 'a');
    EXPECT_EQ(tree.positionLettersBelow(at)[p - prefix.size()], letters) << "at " << p;
    later |= letters;
  }
  EXPECT_EQ(tree.laterLetters(at), later);
  if (prefix.size() == static_cast<size_t>(tree.length)) {
    EXPECT_EQ(lexicon.word(at.word), prefix);
    return;
  }
  std::string letters;
  for (int c = 0; c < tree.childCount(at); ++c) letters += tree.child(at, c).letter();
  std::string expected;
  for (const std::string& word : below) {
    if (expected.find(word[prefix.size()]) == std::string::npos) expected += word[prefix.size()];
  }
  EXPECT_EQ(letters, expected) << "the children, in order";
  for (int c = 0; c < tree.childCount(at); ++c) {
    checkNode(lexicon, tree, tree.child(at, c), prefix + letters[c], logPriors);
  }
}

// Every node of every tree against brute force, with a uniform prior and
// with counts: its words, the letters at each later position, the endings
// of its class, the highest prior below; the words and their priors.
TEST(LexiconTest, EveryNodeAgreesWithTheWordsBelowIt) {
  for (bool counted : {false, true}) {
    SCOPED_TRACE(counted ? "with counts" : "uniform");
    std::map<std::string, double> kept;
    Lexicon lexicon;
    buildLexicon(randomWords(counted, &kept), &lexicon);
    double total = 0.0;
    for (const auto& word : kept) total += word.second;
    std::map<std::string, double> logPriors;
    for (const auto& word : kept) logPriors[word.first] = std::log(word.second / total);
    ASSERT_EQ(lexicon.wordCount(), static_cast<int>(kept.size()));
    int w = 0;
    for (const auto& word : logPriors) {
      EXPECT_EQ(lexicon.word(w), word.first);
      EXPECT_EQ(lexicon.logPrior(w++), word.second) << word.first;
    }
    ASSERT_EQ(lexicon.trees.size(), 6u);
    for (const LexiconTree& tree : lexicon.trees)
      checkNode(lexicon, tree, tree.root(), "", logPriors);
  }
}

}  // namespace

}  // namespace typosim
