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
  if (lexicon.wordAt.empty()) return "no words";
  if (lexicon.wordAt.size() > static_cast<std::size_t>(INT_MAX)) return "too many words";
  if (size == 0 || lexicon.text[size - 1] != '\0') return "a text not ended by NUL";
  lengths->assign(lexicon.wordAt.size(), 0);
  const char* previous = nullptr;
  for (std::size_t w = 0; w < lexicon.wordAt.size(); ++w) {
    std::size_t at = lexicon.wordAt[w];
    if (at >= size) return "word " + std::to_string(w) + " outside the text";
    const char* word = lexicon.text.data() + at;
    int length = lettersUpToNul(word);
    if (length <= 0) return "word " + std::to_string(w) + " not 1 to 99 letters a-z";
    if (previous != nullptr && !after(previous, (*lengths)[w - 1], word, length)) {
      return "word " + std::to_string(w) + " not after the word before";
    }
    (*lengths)[w] = static_cast<std::uint8_t>(length);
    previous = word;
  }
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
  if (ending.firstEdge < 0 || lastEdge > static_cast<long long>(tree.edges.size()) ||
      ending.lettersAt < 0 || lastLetters > static_cast<long long>(tree.positionLetters.size()) ||
      (ending.laterLetters & ~kAllLetters) != 0) {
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

// A fault of the children of `node`, a node of `tree` at depth `depth`
// whose class is checked, given where they should start.
std::string childrenFault(const LexiconTree& tree, std::size_t node, std::size_t firstChild) {
  const LexiconNode& parent = tree.nodes[node];
  const EndingClass& ending = tree.classes[parent.endingClass];
  if (parent.firstChild < 0 || static_cast<std::size_t>(parent.firstChild) != firstChild ||
      firstChild + ending.edgeCount > tree.nodes.size()) {
    return "node " + std::to_string(node) + " with children out of place";
  }
  for (int e = 0; e < ending.edgeCount; ++e) {
    const EndingEdge& edge =
        tree.edges[static_cast<std::size_t>(ending.firstEdge) + static_cast<std::size_t>(e)];
    const LexiconNode& child = tree.nodes[firstChild + static_cast<std::size_t>(e)];
    if (child.letterCode != edge.letter || child.endingClass != edge.target) {
      return "node " + std::to_string(node) + " with children unlike its class";
    }
  }
  return "";
}

// A fault of the nodes of `tree`, whose classes are checked.
std::string nodesFault(const std::vector<std::uint8_t>& lengths, const LexiconTree& tree) {
  if (tree.nodes.empty()) return "no nodes";
  std::size_t levelStart = 0, levelEnd = 1;
  for (int depth = 0; depth <= tree.length; ++depth) {
    std::size_t next = levelEnd;
    for (std::size_t node = levelStart; node < levelEnd; ++node) {
      const LexiconNode& at = tree.nodes[node];
      if (at.endingClass >= tree.classes.size() || tree.classes[at.endingClass].position != depth) {
        return "node " + std::to_string(node) + " of a class of another depth";
      }
      if (depth == tree.length) {
        if (at.word < 0 || static_cast<std::size_t>(at.word) >= lengths.size() ||
            lengths[static_cast<std::size_t>(at.word)] != depth) {
          return "leaf " + std::to_string(node) + " without a word of its length";
        }
        continue;
      }
      std::string fault = childrenFault(tree, node, next);
      if (!fault.empty()) return fault;
      next += tree.classes[at.endingClass].edgeCount;
    }
    levelStart = levelEnd;
    levelEnd = next;
  }
  if (levelStart != tree.nodes.size()) return "nodes below the last level";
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
  if (fault.empty())
    fault = priorsFault(lexicon.logPriors, lexicon.wordPrior, lexicon.wordAt.size());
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
