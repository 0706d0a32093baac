// The lexicon's words within one edit of a typed word, by walks down its
// letter trees that spend the one edit at most once.
#include "models/near_words.h"

#include <algorithm>
#include <cstdlib>

namespace typosim {

namespace {

// One walk through one tree for one typed word.
struct EditWalk {
  const LexiconTree& tree;
  const std::string& typed;
  std::vector<int>* words;
};

int typedLength(const EditWalk& walk) { return static_cast<int>(walk.typed.size()); }

// The child of `node` (above the last level) with `letter`, or -1.
int childWithLetter(const LexiconTree& tree, int node, char letter) {
  const LexiconNode& parent = tree.nodes[node];
  for (int c = 0; c < tree.childCount(parent); ++c) {
    if (tree.nodes[parent.firstChild + c].letter() == letter) return parent.firstChild + c;
  }
  return -1;
}

// Follows typed[i..] exactly from `node` at `depth`; keeps the word it ends at.
void matchExactly(const EditWalk& walk, int node, int depth, int i) {
  int n = walk.tree.length, length = typedLength(walk);
  if (n - depth != length - i) return;
  for (; depth < n && node >= 0; ++depth, ++i)
    node = childWithLetter(walk.tree, node, walk.typed[i]);
  if (node >= 0) walk.words->push_back(walk.tree.nodes[node].word);
}

// Follows typed[i..] from `node` at `depth` with one edit still to spend.
void matchWithOneEdit(const EditWalk& walk, int node, int depth, int i) {
  int n = walk.tree.length, length = typedLength(walk);
  if (std::abs((n - depth) - (length - i)) > 1) return;
  if (i < length) matchExactly(walk, node, depth, i + 1);  // typed[i] added
  if (depth == n) {
    if (i == length) walk.words->push_back(walk.tree.nodes[node].word);
    return;
  }
  const LexiconNode& parent = walk.tree.nodes[node];
  for (int c = 0; c < walk.tree.childCount(parent); ++c) {
    int child = parent.firstChild + c;
    char letter = walk.tree.nodes[child].letter();
    if (i < length && letter == walk.typed[i]) {
      matchWithOneEdit(walk, child, depth + 1, i + 1);
    } else if (i < length) {
      matchExactly(walk, child, depth + 1, i + 1);  // typed[i] replaced
    }
    matchExactly(walk, child, depth + 1, i);  // `letter` left out
    if (i + 1 < length && letter == walk.typed[i + 1] && walk.typed[i] != letter && depth + 1 < n) {
      int swapped = childWithLetter(walk.tree, child, walk.typed[i]);
      if (swapped >= 0) matchExactly(walk, swapped, depth + 2, i + 2);
    }
  }
}

}  // namespace

void findWordsWithinOneEdit(const Lexicon& lexicon, const std::string& typed,
                            std::vector<int>* words) {
  words->clear();
  for (const LexiconTree& tree : lexicon.trees) {
    if (std::abs(tree.length - static_cast<int>(typed.size())) > 1 || tree.nodes.empty()) continue;
    matchWithOneEdit({tree, typed, words}, 0, 0, 0);
  }
  std::sort(words->begin(), words->end());
  words->erase(std::unique(words->begin(), words->end()), words->end());
}

}  // namespace typosim
