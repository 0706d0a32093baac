// The lexicon's words, priors and letter trees.
#include "models/lexicon.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <unordered_map>

namespace {

const double minusInfinity = -std::numeric_limits<double>::infinity();

bool isLetterWord(const std::string& word) {
  if (word.empty() || word.size() > 99) return false;
  return std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// Sets the position letters of the node `node` at `depth` from its
// children's: at its own depth their letters, and further on what stands
// below each of them; its laterLetters are their union.
void gatherPositionLetters(int node, int depth, LexiconTree* tree) {
  int count = tree->length - depth;
  int at = static_cast<int>(tree->positionLetters.size());
  tree->positionLetters.resize(at + count, 0u);
  const LexiconNode& parent = tree->nodes[node];
  for (int c = 0; c < parent.childCount; ++c) {
    const LexiconNode& child = tree->nodes[parent.firstChild + c];
    tree->positionLetters[at] |= 1u << (child.letter - 'a');
    for (int p = 1; p < count; ++p) tree->positionLetters[at + p] |= tree->positionLetters[child.lettersAt + p - 1];
  }
  unsigned later = 0;
  for (int p = 0; p < count; ++p) later |= tree->positionLetters[at + p];
  tree->nodes[node].lettersAt = at;
  tree->nodes[node].laterLetters = later;
}

// The classes of endings met so far in a tree, by their edges.
struct EdgeListHash {
  size_t operator()(const std::vector<EndingEdge>& edges) const {
    uint64_t hash = 1469598103934665603ull;  // FNV-1a over the edges' numbers
    for (const EndingEdge& edge : edges) {
      hash = (hash ^ static_cast<uint64_t>(edge.letter)) * 1099511628211ull;
      hash = (hash ^ static_cast<uint64_t>(edge.target)) * 1099511628211ull;
    }
    return static_cast<size_t>(hash);
  }
};
struct EdgeListEqual {
  bool operator()(const std::vector<EndingEdge>& a, const std::vector<EndingEdge>& b) const {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const EndingEdge& x, const EndingEdge& y) {
                        return x.letter == y.letter && x.target == y.target;
                      });
  }
};
using ClassIndex = std::unordered_map<std::vector<EndingEdge>, int, EdgeListHash, EdgeListEqual>;

// Sets the ending class of the node `node` at `depth`, whose children have
// theirs, adding the class to the tree when it is new.
void classifyEndings(int node, int depth, LexiconTree* tree, ClassIndex* index) {
  const LexiconNode& parent = tree->nodes[node];
  std::vector<EndingEdge> edges;
  for (int c = 0; c < parent.childCount; ++c) {
    const LexiconNode& child = tree->nodes[parent.firstChild + c];
    edges.push_back({child.letter - 'a', child.endingClass});
  }
  auto found = index->find(edges);
  if (found == index->end()) {
    int first = static_cast<int>(tree->edges.size());
    tree->edges.insert(tree->edges.end(), edges.begin(), edges.end());
    tree->classes.push_back({depth, first, static_cast<int>(edges.size())});
    found = index->emplace(std::move(edges), static_cast<int>(tree->classes.size()) - 1).first;
  }
  tree->nodes[node].endingClass = found->second;
}

// Builds the node `node` at `depth` for the sorted words ids[begin, end),
// which share their first `depth` letters; returns its maxLogPrior.
double buildNode(const Lexicon& lexicon, const std::vector<int>& ids, size_t begin, size_t end,
                 int depth, int node, LexiconTree* tree, ClassIndex* index) {
  if (depth == tree->length) {
    tree->nodes[node].word = ids[begin];
    tree->nodes[node].maxPrior = std::exp(lexicon.logPrior[ids[begin]]);
    gatherPositionLetters(node, depth, tree);
    classifyEndings(node, depth, tree, index);
    return tree->nodes[node].maxLogPrior = lexicon.logPrior[ids[begin]];
  }
  std::vector<size_t> starts;
  for (size_t i = begin; i < end; ++i) {
    if (i == begin || lexicon.words[ids[i]][depth] != lexicon.words[ids[i - 1]][depth]) {
      starts.push_back(i);
    }
  }
  starts.push_back(end);
  int first = static_cast<int>(tree->nodes.size());
  int count = static_cast<int>(starts.size()) - 1;
  tree->nodes[node].firstChild = first;
  tree->nodes[node].childCount = count;
  for (int c = 0; c < count; ++c) {
    tree->nodes.push_back({0, 0, -1, lexicon.words[ids[starts[c]]][depth], minusInfinity, 0.0, 0, 0, 0});
  }
  double best = minusInfinity;
  for (int c = 0; c < count; ++c) {
    best = std::max(best, buildNode(lexicon, ids, starts[c], starts[c + 1], depth + 1, first + c,
                                    tree, index));
  }
  tree->nodes[node].maxPrior = std::exp(best);
  gatherPositionLetters(node, depth, tree);
  classifyEndings(node, depth, tree, index);
  return tree->nodes[node].maxLogPrior = best;
}

}  // namespace

void buildLexicon(const std::vector<std::pair<std::string, double>>& counted, Lexicon* lexicon) {
  std::map<std::string, double> merged;
  for (const auto& entry : counted) {
    if (isLetterWord(entry.first) && entry.second > 0) merged[entry.first] += entry.second;
  }
  double total = 0.0;
  for (const auto& entry : merged) total += entry.second;
  lexicon->words.clear();
  lexicon->logPrior.clear();
  lexicon->trees.clear();
  std::map<int, std::vector<int>> byLength;
  for (const auto& entry : merged) {
    byLength[static_cast<int>(entry.first.size())].push_back(
        static_cast<int>(lexicon->words.size()));
    lexicon->words.push_back(entry.first);
    lexicon->logPrior.push_back(std::log(entry.second / total));
  }
  for (const auto& group : byLength) {
    LexiconTree tree;
    tree.length = group.first;
    tree.nodes.push_back({0, 0, -1, '\0', minusInfinity, 0.0, 0, 0, 0});
    ClassIndex index;
    buildNode(*lexicon, group.second, 0, group.second.size(), 0, 0, &tree, &index);
    lexicon->trees.push_back(std::move(tree));
  }
}
