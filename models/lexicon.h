// A lexicon for correcting to: its distinct words a-z with their priors,
// and one letter tree per word length holding, at every node, the letters
// that stand at each later position in the words below and the class of
// the words' endings there.
#ifndef TYPOSIM_MODELS_LEXICON_H_
#define TYPOSIM_MODELS_LEXICON_H_

#include <string>
#include <utility>
#include <vector>

// One letter tree per word length: the spelling tables depend on the
// length, so words of one length share every table along a common prefix.
struct LexiconNode {
  int firstChild;     // index of the first child; children are contiguous
  int childCount;
  int word;           // the word ending here (at the tree's depth), or -1
  char letter;        // the letter that leads here
  double maxLogPrior;  // the highest log prior of a word below
  double maxPrior;     // its exponential
  // Bit c set when the letter 'a' + c stands after this node's prefix in
  // some word below: the letters its later states can type from.
  unsigned laterLetters;
  // positionLetters[lettersAt + p - depth], for each position p from the
  // node's depth to the word's end: the letters standing at p in the words
  // below, in the same bits.
  int lettersAt;
  // The class of the endings of the words below (their letters from the
  // node's depth on): nodes with the same set of endings share a class.
  int endingClass;
};

// A set of endings, all from one position to the word's end: each ending
// is an edge's letter followed by an ending of the edge's target class.
struct EndingClass {
  int position;   // where the endings start; the tree's length for the empty one
  int firstEdge;  // into LexiconTree::edges
  int edgeCount;  // 0 for the empty ending alone
};

struct EndingEdge {
  int letter;  // 0 for 'a'
  int target;  // the class of what follows the letter
};

struct LexiconTree {
  int length = 0;
  std::vector<LexiconNode> nodes;  // nodes[0] is the root
  std::vector<unsigned> positionLetters;
  // Each distinct set of endings once, every class after the classes its
  // edges lead to, so a pass in this order meets the targets first.
  std::vector<EndingClass> classes;
  std::vector<EndingEdge> edges;
};

struct Lexicon {
  std::vector<std::string> words;  // distinct, letters a-z, sorted
  std::vector<double> logPrior;    // natural log of each word's prior
  std::vector<LexiconTree> trees;  // by ascending length
};

// Builds the lexicon from words and their counts (all 1 for a uniform
// prior): words already folded to lower case; any word that is not 1 to 99
// letters a-z is left out, duplicates are merged by adding their counts, and
// the prior of a word is its count over the total.
void buildLexicon(const std::vector<std::pair<std::string, double>>& counted, Lexicon* lexicon);

#endif  // TYPOSIM_MODELS_LEXICON_H_
