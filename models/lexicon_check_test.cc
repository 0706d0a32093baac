// The check of a lexicon's form: every lexicon buildLexicon gives passes,
// and each way of breaking a built one is found and named.
#include "models/lexicon_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "models/lexicon.h"

namespace typosim {

namespace {

// Words of lengths 1 to 3 sharing prefixes and endings, with distinct
// counts, so that every array of the lexicon and of its trees has entries.
Lexicon countedLexicon() {
  Lexicon lexicon;
  // The list is out of order on purpose: the built lexicon holds a, cat, cot, do, dog, dot, to as
  // words 0 to 6, in one text where a NUL follows each word. So "cat" starts at character 2 and
  // "cot" at 6, which the edits of the text below rely on.
  buildLexicon({{"a", 9}, {"do", 4}, {"cat", 2}, {"cot", 3}, {"dog", 5}, {"dot", 1}, {"to", 7}},
               &lexicon);
  return lexicon;
}

TEST(LexiconCheckTest, EveryBuiltLexiconPasses) {
  // The lists run from a single word, through words that share endings and come unsorted, to the
  // length limit of 99 letters, where the two words have different lengths of shared q's only up
  // to their last letter.
  std::vector<std::vector<std::pair<std::string, double>>> lists = {
      {{"a", 1}},
      {{"his", 1}, {"this", 1}, {"hiss", 1}, {"hs", 1}},
      {{"abcdefghijklmnopqrstuvwxyz", 2}, {"zyxwvutsrqponmlkjihgfedcba", 3}},
      {{std::string(99, 'q'), 1}, {std::string(98, 'q') + "z", 5}}};
  for (const auto& list : lists) {
    Lexicon lexicon;
    buildLexicon(list, &lexicon);
    EXPECT_EQ(lexiconFault(lexicon), "") << list[0].first;
  }
  EXPECT_EQ(lexiconFault(countedLexicon()), "");
  // A lexicon that was never built must give a fault too, not pass as empty.
  EXPECT_EQ(lexiconFault(Lexicon()), "no words");
}

// Replaces element i of `array` by what `edit` makes of it, in a copy the
// array then owns.
template <typename T>
void edit(LexiconArray<T>* array, std::size_t i, const std::function<void(T&)>& change) {
  std::vector<T> copy(array->begin(), array->end());
  // at() throws on an index past the end, so a case with a wrong index fails instead of writing
  // outside the copy.
  change(copy.at(i));
  *array = LexiconArray<T>(std::move(copy));
}

// The nodes of tree 2 are numbered level by level: 0 the root, 1 "c", 2 "d", 3 "ca", 4 "co", 5
// "do", then the leaves 6 "cat", 7 "cot", 8 "dog", 9 "dot". An inner node's entry is the index of
// its first child, a leaf's the index of its word.
TEST(LexiconCheckTest, EachBreakIsFoundAndNamed) {
  struct Case {
    const char* fault;
    std::function<void(Lexicon&)> damage;
  };
  // Tree 2 holds the words of 3 letters: cat, cot, dog, dot.
  const Case cases[] = {
      {"a text not ended by NUL",
       [](Lexicon& l) { edit<char>(&l.text, l.text.size() - 1, [](char& c) { c = 'x'; }); }},
      {"word 0 not where its start says",
       [](Lexicon& l) { edit<std::uint32_t>(&l.wordAt, 0, [](std::uint32_t& at) { at = 2; }); }},
      {"a number of words unlike their starts",
       [](Lexicon& l) { edit<std::uint32_t>(&l.wordAt, 1, [](std::uint32_t& n) { n = 17; }); }},
      {"a text longer than its words",
       [](Lexicon& l) { edit<std::uint32_t>(&l.wordAt, 1, [](std::uint32_t& n) { --n; }); }},
      {"word 0 not 1 to 99 letters a-z",
       [](Lexicon& l) { edit<char>(&l.text, 0, [](char& c) { c = 'A'; }); }},
      {"word 6 not where its start says",  // "a" and "cat" run together: a word short
       [](Lexicon& l) { edit<char>(&l.text, 1, [](char& c) { c = 'b'; }); }},
      {"word 2 not after the word before",  // "cot" made "aot"
       [](Lexicon& l) { edit<char>(&l.text, 6, [](char& c) { c = 'a'; }); }},
      {"a prior not finite",
       [](Lexicon& l) { edit<double>(&l.logPriors, 0, [](double& p) { p = std::nan(""); }); }},
      {"a prior index out of range",
       [](Lexicon& l) { edit<std::uint32_t>(&l.wordPrior, 3, [](std::uint32_t& i) { i = 99; }); }},
      {"tree 1 of a wrong length", [](Lexicon& l) { std::swap(l.trees[0], l.trees[1]); }},
      {"tree 2: node 0 with children out of place",
       [](Lexicon& l) { edit<std::int32_t>(&l.trees[2].nodes, 0, [](std::int32_t& n) { ++n; }); }},
      {"tree 2: node 0 with children out of place",  // level 2 starting after its end
       [](Lexicon& l) {
         // The last node is 9, so 10 is just past the end. The fault names node 0 although the
         // entry of node 1 is the one changed.
         edit<std::int32_t>(&l.trees[2].nodes, 1, [](std::int32_t& n) { n = 10; });
       }},
      {"tree 2: node 2 with children out of place",  // "d"'s children among "c"'s
       [](Lexicon& l) { edit<std::int32_t>(&l.trees[2].nodes, 2, [](std::int32_t& n) { --n; }); }},
      {"tree 2: node 4 with children out of place",  // "co"'s children run into "do"'s
       [](Lexicon& l) { edit<std::int32_t>(&l.trees[2].nodes, 4, [](std::int32_t& n) { ++n; }); }},
      {"tree 2: node 10 without a parent",  // one leaf too many
       [](Lexicon& l) {
         std::vector<std::int32_t> nodes(l.trees[2].nodes.begin(), l.trees[2].nodes.end());
         // The added leaf, node 10, points to a real word, so only its place in the tree is at
         // fault.
         nodes.push_back(6);
         l.trees[2].nodes = std::move(nodes);
         std::vector<std::uint32_t> priors(l.trees[2].nodePrior.begin(),
                                           l.trees[2].nodePrior.end());
         // The priors grow along with the nodes, so that the two arrays stay in step and the extra
         // leaf is what gets reported.
         priors.push_back(0);
         l.trees[2].nodePrior = std::move(priors);
       }},
      {"tree 2: leaf 7 without a word of its length",
       [](Lexicon& l) {
         edit<std::int32_t>(&l.trees[2].nodes, 7, [](std::int32_t& n) { n = 3; });  // "do"
       }},
      {"tree 2: leaf 7 without a word of its length",
       [](Lexicon& l) {
         // The words are 0 to 6, so 7 is the first index out of range.
         edit<std::int32_t>(&l.trees[2].nodes, 7, [](std::int32_t& n) { n = 7; });
       }},
      {"tree 2: leaf 7 without a word of its length",
       [](Lexicon& l) {
         edit<std::int32_t>(&l.trees[2].nodes, 7, [](std::int32_t& n) { n = -1; });
       }},
      {"tree 2: class 1 outside its arrays",
       [](Lexicon& l) {
         // Read before the edit and captured by value: a class whose letters start here has none
         // left to read.
         std::size_t end = l.trees[2].positionLetters.size();
         edit<EndingClass>(&l.trees[2].classes, 1,
                           [end](EndingClass& c) { c.lettersAt = static_cast<unsigned>(end); });
       }},
      {"tree 2: class 1 with a wrong edge",
       [](Lexicon& l) {
         // Class 1 is made to lead to itself. boundEndings fills the classes in index order and
         // reads the row of each edge's target, so a target must come before its class.
         edit<EndingEdge>(&l.trees[2].edges, 0, [](EndingEdge& e) { e.target = 1; });
       }},
      {"tree 2: class 1 with a wrong edge",
       [](Lexicon& l) {
         // Letters are 0 to 25; with 26, boundEndings would read past the last row of the
         // emissions.
         edit<EndingEdge>(&l.trees[2].edges, 0, [](EndingEdge& e) { e.letter = 26; });
       }},
      {"tree 2: a letter set beyond a-z",
       [](Lexicon& l) {
         // Bit 25 is 'z'. With bit 26 set, bestRowsOf would pick row 1024 + 256 or later, which
         // tabulateBestOfLetters leaves at 0, and the bound would lose the letters from 's' on.
         edit<unsigned>(&l.trees[2].positionLetters, 0, [](unsigned& s) { s |= 1u << 26; });
       }},
      {"tree 2: a prior index out of range",
       [](Lexicon& l) {
         edit<std::uint32_t>(&l.trees[2].nodePrior, 0, [](std::uint32_t& i) { i = 9; });
       }},
      {"tree 2: a prior not positive",
       [](Lexicon& l) { edit<double>(&l.trees[2].priors, 0, [](double& p) { p = 0.0; }); }},
  };
  for (const Case& c : cases) {
    // Built anew for each case, so that one damage does not carry over into the next.
    Lexicon lexicon = countedLexicon();
    // The damages index trees[2] unchecked, so a lexicon of another shape must end the test here.
    ASSERT_EQ(lexicon.trees.size(), 3u);
    ASSERT_EQ(lexicon.trees[2].length, 3);
    c.damage(lexicon);
    // The whole text is compared, so where a damage breaks several rules the case also fixes which
    // one is reported.
    EXPECT_EQ(lexiconFault(lexicon), c.fault);
  }
}

}  // namespace

}  // namespace typosim
