// A lexicon for correcting to: its distinct words a-z with their priors,
// and one letter tree per word length holding, at every node, the class of
// the endings of the words below, which knows the letters that stand at
// each later position in them. Kept in little memory: per word its letters,
// an offset every kWordStartStride words and, when priors differ, a
// prior's index; 4 bytes a node (4
// more when priors differ); 8 bytes a class and 4 an edge.
#ifndef TYPOSIM_MODELS_LEXICON_H_
#define TYPOSIM_MODELS_LEXICON_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "models/lexicon_array.h"
#include "models/word_limit.h"

namespace typosim {

// A lexicon keeps words of 1 to maxWordLength letters.

// One node of a letter tree (one tree per word length: the spelling tables
// depend on the length, so words of one length share every table along a
// common prefix), as LexiconTree::root and LexiconTree::child give it: a
// tree keeps only each node's first child or word, 4 bytes, since a node's
// letter and class are those of its parent's class's edge that leads to
// it. All the tree's leaves are at its last level.
struct LexiconNode {
  int index;  // in LexiconTree::nodes
  union {
    // Above the last level: the index of the first child. The children are
    // contiguous, one for each edge of the node's ending class, in the
    // order of its edges.
    int firstChild;
    // At the last level: the word ending here.
    int word;
  };
  // The class of the endings of the words below (their letters from the
  // node's depth on): nodes with the same set of endings share a class.
  unsigned endingClass;
  unsigned letterCode;  // the letter that leads here, 0 for 'a' (0 at the root)
  char letter() const { return static_cast<char>('a' + letterCode); }
};

// The most classes a tree can have (an edge's target's bits), and the
// most edges and letter sets (an ending class's firstEdge's and
// lettersAt's bits).
constexpr std::size_t maxEndingClasses = std::size_t{1} << 27;
constexpr std::size_t maxEndingEdges = std::size_t{1} << 27;
constexpr std::size_t maxPositionLetters = std::size_t{1} << 25;

// A set of endings, all from one position to the word's end: each ending
// is an edge's letter followed by an ending of the edge's target class.
// 8 bytes.
struct EndingClass {
  unsigned firstEdge : 27;  // into LexiconTree::edges
  unsigned edgeCount : 5;   // 0 for the empty ending alone
  // positionLetters[lettersAt + p - position], for each position p from
  // `position` to the word's end: the letters standing at p in the
  // endings, bit c for the letter 'a' + c.
  unsigned lettersAt : 25;
  unsigned position : 7;  // where the endings start; the tree's length for the empty one
};

struct EndingEdge {
  unsigned letter : 5;   // 0 for 'a'
  unsigned target : 27;  // the class of what follows the letter
};

struct LexiconTree {
  int length = 0;
  // Per node, the root first, then level by level: the index of its first
  // child, at the last level its word. The root's class is the last class.
  LexiconArray<std::int32_t> nodes;
  LexiconArray<unsigned> positionLetters;
  // Each distinct set of endings once, every class after the classes its
  // edges lead to, so a pass in this order meets the targets first.
  LexiconArray<EndingClass> classes;
  LexiconArray<EndingEdge> edges;
  // The distinct highest priors below the nodes, ascending, as natural logs
  // and as they are (at least 2^-1000, so that a bound times one holds where
  // the exponential would have lost precision); nodePrior[n] is node n's,
  // or empty when there is one.
  LexiconArray<double> logPriors;
  LexiconArray<double> priors;
  LexiconArray<std::uint32_t> nodePrior;

  // The root, and the child `c` of `parent` (0 <= c < childCount(parent)),
  // nodes of this tree above its last level.
  LexiconNode root() const {
    std::int32_t first = nodes[0];
    return {0, {first}, static_cast<unsigned>(classes.size() - 1), 0u};
  }
  LexiconNode child(const LexiconNode& parent, int c) const {
    const EndingEdge& edge = edges[classes[parent.endingClass].firstEdge + c];
    int index = parent.firstChild + c;
    return {index, {nodes[static_cast<std::size_t>(index)]}, edge.target, edge.letter};
  }
  // The number of children of `node`, a node of this tree.
  int childCount(const LexiconNode& node) const { return classes[node.endingClass].edgeCount; }
  // Bit c set when the letter 'a' + c stands after the prefix of `node` in
  // some word below: the letters its later states can type from.
  unsigned laterLetters(const LexiconNode& node) const {
    const EndingClass& ending = classes[node.endingClass];
    const unsigned* letters = positionLetters.data() + ending.lettersAt;
    unsigned later = 0;
    for (int p = ending.position; p < length; ++p) later |= letters[p - ending.position];
    return later;
  }
  // The letters standing at each position from the depth of `node` to the
  // word's end in the words below, in the bits of laterLetters.
  const unsigned* positionLettersBelow(const LexiconNode& node) const {
    return positionLetters.data() + classes[node.endingClass].lettersAt;
  }
  // The highest log prior of a word below `node`, and its exponential
  // (at least 2^-1000).
  double maxLogPrior(const LexiconNode& node) const { return logPriors[priorIndex(node)]; }
  double maxPrior(const LexiconNode& node) const { return priors[priorIndex(node)]; }

 private:
  std::size_t priorIndex(const LexiconNode& node) const {
    return nodePrior.empty() ? 0 : nodePrior[static_cast<std::size_t>(node.index)];
  }
};

// A lexicon keeps where one word in this many starts; a word is found by
// skipping the words after the last start kept before it.
constexpr std::size_t kWordStartStride = 16;

// Its arrays are its own when built, or read in place from a lexicon index
// kept alive by `storage`.
struct Lexicon {
  LexiconArray<char> text;  // the distinct words, ascending, each followed by '\0'
  // Where the words 0, S, 2S, ... start in text (S = kWordStartStride),
  // then the number of words; empty when there is none.
  LexiconArray<std::uint32_t> wordAt;
  // The distinct priors of the words, ascending, as natural logs times
  // the prior's weight; wordPrior[w] is word w's, or empty when all are
  // the same.
  LexiconArray<double> logPriors;
  LexiconArray<std::uint32_t> wordPrior;
  std::vector<LexiconTree> trees;  // by ascending length
  // What the arrays that are not their own point into; null when all are.
  std::shared_ptr<const void> storage;

  int wordCount() const { return wordAt.empty() ? 0 : static_cast<int>(wordAt[wordAt.size() - 1]); }
  // Word w, NUL-terminated. REQUIRES: 0 <= w < wordCount().
  const char* word(int w) const {
    std::size_t u = static_cast<std::size_t>(w);
    const char* at = text.data() + wordAt[u / kWordStartStride];
    for (std::size_t skip = u % kWordStartStride; skip > 0; --skip) at += std::strlen(at) + 1;
    return at;
  }
  // Word w's log prior as its scores weigh it (W ln prior(w), see
  // LexiconPrior). REQUIRES: 0 <= w < wordCount().
  double logPrior(int w) const {
    return logPriors[wordPrior.empty() ? 0 : wordPrior[static_cast<std::size_t>(w)]];
  }
};

class WordCounts;

// Where a lexicon's priors come from and how much they weigh in its scores.
// A word's prior is its count over the total of its lexicon's words: the
// count of its entries, or with `counts` the count of a prior kept apart
// from the lexicon. Its scores add `weight` (W) times the natural log of
// its prior: W = 1 is the product P(typed | w) x prior(w), W = 0 leaves
// P(typed | w) alone, a larger W trusts the prior more. A lexicon without
// counts has the same prior 1/N for every word, not weighed.
struct LexiconPrior {
  const WordCounts* counts = nullptr;
  double weight = 1.0;
};

// The largest weight of a prior (every weighted log prior then stays
// finite: a count's share is above e^-1500).
constexpr double kMaxPriorWeight = 1e6;

// The words of a lexicon gathered one at a time before it is built, in
// about the memory of their letters and 4 bytes a word (12 with counts).
class LexiconWords {
 public:
  // With `counted`, the counts of a word's entries add up and its prior is
  // its count over the total; without, every distinct word has the same
  // prior.
  explicit LexiconWords(bool counted) : counted_(counted) {}

  // Adds the `length` characters at `word`, already folded to lower case,
  // with `count` (ignored unless counted). Returns false, keeping nothing,
  // when they are not 1 to maxWordLength letters a-z. Throws
  // std::bad_alloc when memory runs out, std::length_error past the
  // letters' 4 GiB. REQUIRES: count > 0 and finite.
  bool add(const char* word, std::size_t length, double count);

  std::size_t size() const { return at_.size(); }

 private:
  friend class WordCounts;
  friend void buildLexicon(LexiconWords words, Lexicon* lexicon, const LexiconPrior& prior);
  bool counted_;
  std::vector<char> text_;
  std::vector<std::uint32_t> at_;
  std::vector<double> counts_;
};

// The counts of a prior kept apart from a lexicon: distinct words, each
// with the counts of its entries added, read from LexiconWords gathered
// with counts. A lexicon word it lacks counts as floorCount(), half its
// smallest count.
class WordCounts {
 public:
  WordCounts() = default;
  // REQUIRES: `words` gathered with counts. Throws std::bad_alloc when
  // memory runs out.
  explicit WordCounts(LexiconWords words);

  std::size_t size() const { return at_.size(); }
  // The count of `word` (NUL-terminated letters), floorCount() when absent.
  double countOf(const char* word) const;
  // Half the smallest count; 1 when there is none.
  double floorCount() const { return floor_; }

 private:
  std::vector<char> text_;
  std::vector<std::uint32_t> at_;  // sorted by their words
  std::vector<double> counts_;
  double floor_ = 1.0;
};

// Builds the lexicon of `words`, duplicates merged, with the priors of
// `prior`. Throws std::bad_alloc when memory runs out, std::length_error
// when a tree would pass maxEndingClasses, maxEndingEdges,
// maxPositionLetters or 2^31 nodes;
// the lexicon is then left empty. REQUIRES: 0 <= prior.weight <=
// kMaxPriorWeight.
void buildLexicon(LexiconWords words, Lexicon* lexicon, const LexiconPrior& prior = {});

// Builds the lexicon from words and their counts (all 1 for a uniform
// prior): words already folded to lower case; any word that is not 1 to 99
// letters a-z, or whose count is not above 0, is left out, duplicates are
// merged by adding their counts, and the prior of a word is its count over
// the total, weighed by `weight` (see LexiconPrior).
void buildLexicon(const std::vector<std::pair<std::string, double>>& counted, Lexicon* lexicon,
                  double weight = 1.0);

}  // namespace typosim

#endif  // TYPOSIM_MODELS_LEXICON_H_
