// The lexicon's form checked element by element, words first, then each
// tree's classes and its nodes level by level.
#include "models/lexicon_check.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "models/alphabet.h"
#include "models/word_limit.h"

namespace typosim {

namespace {

// Letter sets use the low alphabetSize bits.
constexpr unsigned kAllLetters = (1u << alphabetSize) - 1u;

// The letters a-z at `word` up to its NUL (at most maxWordLength + 1 read
// past it, the text ending in NUL): their number, or -1 for another byte
// or too many.
int lettersUpToNul(const char* word) {
  int length = 0;
  for (; word[length] != '\0'; ++length) {
    if (length == maxWordLength || !isLowerLetter(word[length])) return -1;
  }
  return length;
}

// Whether the `length` letters at `word` come after the `before` letters
// at `previous`.
bool after(const char* previous, int before, const char* word, int length) {
  int order = std::memcmp(previous, word, static_cast<std::size_t>(std::min(before, length)));
  return order < 0 || (order == 0 && before < length);
}

// The fault of the words; sets (*lengths)[w] to word w's length.
std::string wordsFault(const Lexicon& lexicon, std::vector<std::uint8_t>* lengths) {
  std::size_t size = lexicon.text.size();
  if (lexicon.wordAt.empty() || lexicon.wordCount() <= 0) return "no words";
  std::size_t count = static_cast<std::size_t>(lexicon.wordCount());
  if (count > static_cast<std::size_t>(INT_MAX)) return "too many words";
  if (lexicon.wordAt.size() != (count + kWordStartStride - 1) / kWordStartStride + 1) {
    return "a number of words unlike their starts";
  }
  if (size == 0 || lexicon.text[size - 1] != '\0') return "a text not ended by NUL";
  lengths->assign(count, 0);
  const char* previous = nullptr;
  std::size_t at = 0;  // where word w starts: right after the word before
  for (std::size_t w = 0; w < count; ++w) {
    bool kept = w % kWordStartStride == 0;
    if (at >= size || (kept && lexicon.wordAt[w / kWordStartStride] != at)) {
      return "word " + std::to_string(w) + " not where its start says";
    }
    const char* word = lexicon.text.data() + at;
    int length = lettersUpToNul(word);
    if (length <= 0) return "word " + std::to_string(w) + " not 1 to 99 letters a-z";
    if (previous != nullptr && !after(previous, (*lengths)[w - 1], word, length)) {
      return "word " + std::to_string(w) + " not after the word before";
    }
    (*lengths)[w] = static_cast<std::uint8_t>(length);
    previous = word;
    at += static_cast<std::size_t>(length) + 1;
  }
  if (at != size) return "a text longer than its words";
  return "";
}

// A fault of priors `values` indexed by `index` (empty: one value for all)
// over `count` entries.
std::string priorsFault(const LexiconArray<double>& values,
                        const LexiconArray<std::uint32_t>& index, std::size_t count) {
  if (values.empty()) return "no priors";
  for (double value : values) {
    if (!std::isfinite(value)) return "a prior not finite";
  }
  if (index.empty()) return "";
  if (index.size() != count) return "a prior index of the wrong size";
  for (std::uint32_t i : index) {
    if (i >= values.size()) return "a prior index out of range";
  }
  return "";
}

// A fault of class c of `tree`, whose earlier classes are checked.
std::string classFault(const LexiconTree& tree, std::size_t c) {
  const EndingClass& ending = tree.classes[c];
  int length = tree.length;
  if (ending.position > length || (ending.edgeCount == 0) != (ending.position == length)) {
    return "class " + std::to_string(c) + " at a wrong position";
  }
  long long lastEdge = static_cast<long long>(ending.firstEdge) + ending.edgeCount;
  long long lastLetters = static_cast<long long>(ending.lettersAt) + (length - ending.position);
  if (lastEdge > static_cast<long long>(tree.edges.size()) ||
      lastLetters > static_cast<long long>(tree.positionLetters.size())) {
    return "class " + std::to_string(c) + " outside its arrays";
  }
  for (int e = ending.firstEdge; e < lastEdge; ++e) {
    const EndingEdge& edge = tree.edges[static_cast<std::size_t>(e)];
    if (edge.letter >= static_cast<unsigned>(alphabetSize) || edge.target >= c ||
        tree.classes[edge.target].position != ending.position + 1) {
      return "class " + std::to_string(c) + " with a wrong edge";
    }
  }
  return "";
}

std::string classesFault(const LexiconTree& tree) {
  if (tree.classes.empty()) return "no classes";
  for (unsigned letters : tree.positionLetters) {
    if ((letters & ~kAllLetters) != 0) return "a letter set beyond a-z";
  }
  for (std::size_t c = 0; c < tree.classes.size(); ++c) {
    std::string fault = classFault(tree, c);
    if (!fault.empty()) return fault;
  }
  return "";
}

// Where each level of `tree` starts among its nodes, the root's level
// first, then the first child of each level's first node, and last the
// number of nodes; empty when one is out of place.
std::vector<std::size_t> levelStarts(const LexiconTree& tree) {
  std::size_t size = tree.nodes.size();
  std::vector<std::size_t> starts = {0, 1};
  for (int depth = 1; depth <= tree.length; ++depth) {
    std::size_t at = starts.back();
    std::int32_t first = tree.nodes[starts[static_cast<std::size_t>(depth) - 1]];
    bool fits = first >= 0 && static_cast<std::size_t>(first) == at;
    if (!fits || at >= size) return {};
    starts.push_back(depth == tree.length ? size : static_cast<std::size_t>(tree.nodes[at]));
    if (starts.back() <= at || starts.back() > size) return {};
  }
  return starts;
}

// A fault of the nodes of `tree`, whose classes are checked, walked depth
// first, the children of each in the order of its class's edges, so that
// each level's nodes come in the order they are laid out: each node's
// children start where those of the node before it at its depth end, and
// every level is met whole.
std::string nodesFault(const std::vector<std::uint8_t>& lengths, const LexiconTree& tree) {
  if (tree.nodes.empty()) return "no nodes";
  const EndingClass& root = tree.classes[tree.classes.size() - 1];
  if (root.position != 0) return "a root of a deeper class";
  std::vector<std::size_t> starts = levelStarts(tree);
  if (starts.empty() || 1 + std::size_t{root.edgeCount} > starts[2]) {
    return "node 0 with children out of place";
  }
  std::size_t length = static_cast<std::size_t>(tree.length);
  // next[d]: where the children of the next node met at depth d - 1 start.
  std::vector<std::size_t> next(starts.begin(), starts.end() - 1);
  next[1] += root.edgeCount;
  // At each depth, the edges of the node entered there still to follow and
  // the node the next one leads to.
  struct Frame {
    std::size_t edge, edgeEnd, child;
  };
  std::vector<Frame> path(length);
  path[0] = {root.firstEdge, root.firstEdge + std::size_t{root.edgeCount}, 1};
  for (std::size_t depth = 0, entered = 1; entered > 0;) {
    Frame& at = path[depth];
    if (at.edge == at.edgeEnd) {
      --entered;
      --depth;
      continue;
    }
    const EndingEdge& edge = tree.edges[at.edge++];
    std::size_t node = at.child++;
    std::int32_t value = tree.nodes[node];
    if (depth + 1 == length) {
      if (value < 0 || static_cast<std::size_t>(value) >= lengths.size() ||
          lengths[static_cast<std::size_t>(value)] != length) {
        return "leaf " + std::to_string(node) + " without a word of its length";
      }
      continue;
    }
    const EndingClass& ending = tree.classes[edge.target];
    std::size_t& first = next[depth + 2];
    if (value < 0 || static_cast<std::size_t>(value) != first ||
        first + ending.edgeCount > starts[depth + 3]) {
      return "node " + std::to_string(node) + " with children out of place";
    }
    first += ending.edgeCount;
    path[++depth] = {ending.firstEdge, ending.firstEdge + std::size_t{ending.edgeCount},
                     static_cast<std::size_t>(value)};
    ++entered;
  }
  // Each level below the root met whole: where it ends, the next starts.
  for (std::size_t d = 1; d <= length; ++d) {
    if (next[d] != starts[d + 1]) return "node " + std::to_string(next[d]) + " without a parent";
  }
  return "";
}

std::string treeFault(const std::vector<std::uint8_t>& lengths, const LexiconTree& tree) {
  std::string fault = priorsFault(tree.logPriors, tree.nodePrior, tree.nodes.size());
  if (fault.empty() && tree.priors.size() != tree.logPriors.size()) fault = "priors unpaired";
  for (double prior : tree.priors) {
    if (fault.empty() && !(prior > 0.0 && std::isfinite(prior))) fault = "a prior not positive";
  }
  if (fault.empty()) fault = classesFault(tree);
  if (fault.empty()) fault = nodesFault(lengths, tree);
  return fault;
}

}  // namespace

std::string lexiconFault(const Lexicon& lexicon) {
  std::vector<std::uint8_t> lengths;  // of the words
  std::string fault = wordsFault(lexicon, &lengths);
  if (fault.empty()) fault = priorsFault(lexicon.logPriors, lexicon.wordPrior, lengths.size());
  if (!fault.empty()) return fault;
  int lastLength = 0;
  for (std::size_t t = 0; t < lexicon.trees.size(); ++t) {
    const LexiconTree& tree = lexicon.trees[t];
    if (tree.length <= lastLength || tree.length > maxWordLength) {
      return "tree " + std::to_string(t) + " of a wrong length";
    }
    lastLength = tree.length;
    fault = treeFault(lengths, tree);
    if (!fault.empty()) return "tree " + std::to_string(t) + ": " + fault;
  }
  if (lexicon.trees.empty()) return "no trees";
  return "";
}

}  // namespace typosim
