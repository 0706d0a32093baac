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

// Sets *node to its child (`node` above the last level) with `letter`;
// false, leaving it, when it has none.
bool toChildWithLetter(const LexiconTree& tree, char letter, LexiconNode* node) {
  for (int c = 0; c < tree.childCount(*node); ++c) {
    LexiconNode child = tree.child(*node, c);
    if (child.letter() == letter) {
      *node = child;
      return true;
    }
  }
  return false;
}

// Follows typed[i..] exactly from `node` at `depth`; keeps the word it ends at.
void matchExactly(const EditWalk& walk, LexiconNode node, int depth, int i) {
  int n = walk.tree.length, length = typedLength(walk);
  if (n - depth != length - i) return;
  for (; depth < n; ++depth, ++i) {
    if (!toChildWithLetter(walk.tree, walk.typed[i], &node)) return;
  }
  walk.words->push_back(node.word);
}

// Follows typed[i..] from `node` at `depth` with one edit still to spend.
void matchWithOneEdit(const EditWalk& walk, const LexiconNode& node, int depth, int i) {
  int n = walk.tree.length, length = typedLength(walk);
  if (std::abs((n - depth) - (length - i)) > 1) return;
  if (i < length) matchExactly(walk, node, depth, i + 1);  // typed[i] added
  if (depth == n) {
    if (i == length) walk.words->push_back(node.word);
    return;
  }
  for (int c = 0; c < walk.tree.childCount(node); ++c) {
    LexiconNode child = walk.tree.child(node, c);
    char letter = child.letter();
    if (i < length && letter == walk.typed[i]) {
      matchWithOneEdit(walk, child, depth + 1, i + 1);
    } else if (i < length) {
      matchExactly(walk, child, depth + 1, i + 1);  // typed[i] replaced
    }
    matchExactly(walk, child, depth + 1, i);  // `letter` left out
    if (i + 1 < length && letter == walk.typed[i + 1] && walk.typed[i] != letter && depth + 1 < n) {
      LexiconNode swapped = child;
      if (toChildWithLetter(walk.tree, walk.typed[i], &swapped)) {
        matchExactly(walk, swapped, depth + 2, i + 2);
      }
    }
  }
}

}  // namespace

void findWordsWithinOneEdit(const Lexicon& lexicon, const std::string& typed,
                            std::vector<int>* words) {
  words->clear();
  for (const LexiconTree& tree : lexicon.trees) {
    if (std::abs(tree.length - static_cast<int>(typed.size())) > 1 || tree.nodes.empty()) continue;
    matchWithOneEdit({tree, typed, words}, tree.root(), 0, 0);
  }
  std::sort(words->begin(), words->end());
  words->erase(std::unique(words->begin(), words->end()), words->end());
}

}  // namespace typosim
