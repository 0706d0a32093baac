// The lexicon's words, priors and letter trees, each tree built level by
// level from the sorted words with no structure per word beyond its index.
#include "models/lexicon.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <numeric>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace typosim {

namespace {

// Sorts and merges the words of `at` (offsets into `text`): sets *wordAt
// to each distinct word's first entry, in the order of the letters, and
// returns each one's count, the counts of its entries added in the order
// they came, or nothing without counts.
std::vector<double> mergeWords(const char* letters, std::vector<std::uint32_t> at,
                               std::vector<double> counts, std::vector<std::uint32_t>* wordAt) {
  // Entries are in the order they came, so at most one per offset and
  // offsets rise with it: ties on the letters keep that order.
  auto before = [letters, &at](std::uint32_t a, std::uint32_t b) {
    int order = std::strcmp(letters + at[a], letters + at[b]);
    return order < 0 || (order == 0 && a < b);
  };
  std::vector<std::uint32_t> entries(at.size());
  std::iota(entries.begin(), entries.end(), 0u);
  std::sort(entries.begin(), entries.end(), before);
  std::vector<double> merged;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const char* word = letters + at[entries[i]];
    bool same = i > 0 && std::strcmp(word, letters + wordAt->back()) == 0;
    if (!same) wordAt->push_back(at[entries[i]]);
    if (counts.empty()) continue;
    if (!same) merged.push_back(0.0);
    merged.back() += counts[entries[i]];
  }
  wordAt->shrink_to_fit();
  return merged;
}

// The natural log of the total of `counts`, exact as their sum when that
// is finite, and scaled by 2^-600 when it is not.
double logTotal(const std::vector<double>& counts) {
  double total = 0.0;
  for (double count : counts) total += count;
  if (std::isfinite(total)) return std::log(total);
  double scaled = 0.0;
  for (double count : counts) scaled += std::ldexp(count, -600);
  return std::log(scaled) + 600.0 * std::log(2.0);
}

// W ln(count / total), the weighted log prior of a count: the log of the
// quotient where that is a normal number, else the difference of logs.
double weightedLogPrior(double count, double total, double logOfTotal, double weight) {
  if (weight == 0.0) return 0.0;
  double share = count / total;
  double logShare = std::isnormal(share) ? std::log(share) : std::log(count) - logOfTotal;
  return weight * logShare;
}

// Sets the priors of the lexicon's words from their `counts` (empty: the
// same for all), weighed by `weight`.
void setPriors(const std::vector<double>& counts, double weight, Lexicon* lexicon) {
  if (counts.empty()) {
    lexicon->logPriors =
        std::vector<double>{std::log(1.0 / static_cast<double>(lexicon->wordCount()))};
    return;
  }
  double total = 0.0;
  for (double count : counts) total += count;
  double logOfTotal = logTotal(counts);
  std::vector<double> distinct = counts;
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  std::vector<double> logPriors;
  for (double count : distinct) {
    logPriors.push_back(weightedLogPrior(count, total, logOfTotal, weight));
  }
  lexicon->logPriors = std::move(logPriors);
  if (distinct.size() == 1) return;
  std::vector<std::uint32_t> wordPrior;
  wordPrior.reserve(counts.size());
  for (double count : counts) {
    wordPrior.push_back(static_cast<std::uint32_t>(
        std::lower_bound(distinct.begin(), distinct.end(), count) - distinct.begin()));
  }
  lexicon->wordPrior = std::move(wordPrior);
}

// The counts of the lexicon's words in a prior kept apart.
std::vector<double> countsIn(const WordCounts& prior, const Lexicon& lexicon) {
  std::vector<double> counts(static_cast<std::size_t>(lexicon.wordCount()));
  for (int w = 0; w < lexicon.wordCount(); ++w) counts[w] = prior.countOf(lexicon.word(w));
  return counts;
}

// A node while its tree is built: what LexiconNode gives of it.
struct BuiltNode {
  int firstChild = 0;  // at the last level: the word
  unsigned endingClass = 0;
  unsigned letterCode = 0;
};

// A tree's arrays while it is built, as LexiconTree names them.
struct TreeParts {
  int length = 0;
  std::vector<BuiltNode> nodes;
  std::vector<unsigned> positionLetters;
  std::vector<EndingClass> classes;
  std::vector<EndingEdge> edges;
  std::vector<double> logPriors;
  std::vector<double> priors;
  std::vector<std::uint32_t> nodePrior;
};

int commonPrefix(const char* a, const char* b) {
  int length = 0;
  while (a[length] != '\0' && a[length] == b[length]) ++length;
  return length;
}

// Where each level of a tree starts among its nodes: the root alone at
// depth 0, then at each depth one node for each distinct prefix of that
// length; a word starts a node at every depth past the prefix it shares
// with the word before. levels[length + 1] is the number of nodes.
std::vector<std::size_t> levelStarts(const char* const* words, const int* ids, std::size_t count,
                                     int length) {
  std::vector<std::size_t> levels(length + 2, 0);
  levels[1] = 1;
  for (std::size_t i = 0; i < count; ++i) {
    int shared = i == 0 ? 0 : commonPrefix(words[ids[i - 1]], words[ids[i]]);
    for (int depth = shared + 1; depth <= length; ++depth) ++levels[depth + 1];
  }
  for (int depth = 1; depth <= length; ++depth) levels[depth + 1] += levels[depth];
  if (levels[length + 1] > static_cast<std::size_t>(INT_MAX)) {
    throw std::length_error("a letter tree of more than 2^31 nodes");
  }
  return levels;
}

// Lays out the nodes level by level, each level's nodes in the order of
// their words, so a node's children follow those of the node before it.
void layNodes(const char* const* words, const int* ids, std::size_t count,
              const std::vector<std::size_t>& levels, TreeParts* tree) {
  int length = tree->length;
  tree->nodes.assign(levels[length + 1], BuiltNode{});
  std::vector<std::size_t> next(levels.begin(), levels.end() - 1);
  std::vector<std::size_t> current(length + 1, 0);
  for (std::size_t i = 0; i < count; ++i) {
    const char* word = words[ids[i]];
    // -1 for the first word, whose every node is new, the root's first child too.
    int shared = i == 0 ? -1 : commonPrefix(words[ids[i - 1]], word);
    for (int depth = std::max(shared, 0) + 1; depth <= length; ++depth) {
      std::size_t node = next[depth]++;
      current[depth] = node;
      BuiltNode& made = tree->nodes[node];
      made.letterCode = static_cast<unsigned>(word[depth - 1] - 'a') & 31u;
      if (depth - 1 > shared) tree->nodes[current[depth - 1]].firstChild = static_cast<int>(node);
      if (depth == length) made.firstChild = ids[i];
    }
  }
}

// The classes made so far in one tree, found by their edges: an open
// hash table of class indices (-1 for none), at most half full.
struct ClassIndex {
  std::vector<int> slots = std::vector<int>(1024, -1);
};

std::uint64_t mixEdge(std::uint64_t hash, unsigned letter, unsigned target) {
  hash = (hash ^ letter) * 1099511628211ull;  // FNV-1a over the edges' numbers
  return (hash ^ target) * 1099511628211ull;
}

std::uint64_t classHash(const TreeParts& tree, const EndingClass& ending) {
  std::uint64_t hash = 1469598103934665603ull;
  for (int e = ending.firstEdge; e < ending.firstEdge + ending.edgeCount; ++e) {
    hash = mixEdge(hash, tree.edges[e].letter, tree.edges[e].target);
  }
  return hash;
}

// The hash of the class that the children [first, end) would have.
std::uint64_t childrenHash(const TreeParts& tree, std::size_t first, std::size_t end) {
  std::uint64_t hash = 1469598103934665603ull;
  for (std::size_t c = first; c < end; ++c) {
    hash = mixEdge(hash, tree.nodes[c].letterCode, tree.nodes[c].endingClass);
  }
  return hash;
}

bool isClassOf(const TreeParts& tree, int id, std::size_t first, std::size_t end) {
  const EndingClass& ending = tree.classes[id];
  if (static_cast<std::size_t>(ending.edgeCount) != end - first) return false;
  for (std::size_t c = first; c < end; ++c) {
    const EndingEdge& edge = tree.edges[ending.firstEdge + (c - first)];
    if (edge.letter != tree.nodes[c].letterCode || edge.target != tree.nodes[c].endingClass) {
      return false;
    }
  }
  return true;
}

void growClassIndex(const TreeParts& tree, ClassIndex* index) {
  std::vector<int> slots(index->slots.size() * 2, -1);
  std::size_t mask = slots.size() - 1;
  for (std::size_t id = 0; id < tree.classes.size(); ++id) {
    std::size_t s = classHash(tree, tree.classes[id]) & mask;
    while (slots[s] >= 0) s = (s + 1) & mask;
    slots[s] = static_cast<int>(id);
  }
  index->slots.swap(slots);
}

// A class of endings at `position` with `edgeCount` edges from `firstEdge`,
// its letter sets not placed yet.
EndingClass endingClassAt(int position, std::size_t firstEdge, std::size_t edgeCount) {
  EndingClass ending{};
  ending.firstEdge = static_cast<unsigned>(firstEdge);
  ending.edgeCount = static_cast<unsigned>(edgeCount);
  ending.position = static_cast<unsigned>(position);
  return ending;
}

// The class of a node at `depth` whose children are [first, end), added to
// the tree when it is new.
unsigned classOfChildren(TreeParts* tree, std::size_t first, std::size_t end, int depth,
                         ClassIndex* index) {
  std::size_t mask = index->slots.size() - 1;
  std::size_t s = childrenHash(*tree, first, end) & mask;
  for (; index->slots[s] >= 0; s = (s + 1) & mask) {
    if (isClassOf(*tree, index->slots[s], first, end))
      return static_cast<unsigned>(index->slots[s]);
  }
  if (tree->classes.size() >= maxEndingClasses) {
    throw std::length_error("a letter tree of more ending classes than an edge can name");
  }
  if (tree->edges.size() + (end - first) > maxEndingEdges) {
    throw std::length_error("a letter tree of more edges than a class can name");
  }
  int id = static_cast<int>(tree->classes.size());
  tree->classes.push_back(endingClassAt(depth, tree->edges.size(), end - first));
  for (std::size_t c = first; c < end; ++c) {
    tree->edges.push_back({tree->nodes[c].letterCode, tree->nodes[c].endingClass});
  }
  index->slots[s] = id;
  if (tree->classes.size() * 2 > index->slots.size()) growClassIndex(*tree, index);
  return static_cast<unsigned>(id);
}

// The end of the children of `node` at `depth`, whose children start at its
// firstChild: the next node's first child, or the end of the next level.
std::size_t childrenEnd(const TreeParts& tree, const std::vector<std::size_t>& levels,
                        std::size_t node, int depth) {
  return node + 1 < levels[depth + 1] ? static_cast<std::size_t>(tree.nodes[node + 1].firstChild)
                                      : levels[depth + 2];
}

// Sets every node's ending class, the deepest level first; the leaves keep
// class 0, the empty ending.
void classifyEndings(const std::vector<std::size_t>& levels, TreeParts* tree) {
  int length = tree->length;
  tree->classes.push_back(endingClassAt(length, 0, 0));
  ClassIndex index;
  for (int depth = length - 1; depth >= 0; --depth) {
    for (std::size_t node = levels[depth]; node < levels[depth + 1]; ++node) {
      std::size_t first = static_cast<std::size_t>(tree->nodes[node].firstChild);
      std::size_t end = childrenEnd(*tree, levels, node, depth);
      tree->nodes[node].endingClass = classOfChildren(tree, first, end, depth, &index);
    }
  }
  tree->classes.shrink_to_fit();
  tree->edges.shrink_to_fit();
}

// Places the classes' letter arrays: a class of one edge whose target has
// no such class placed before it yet goes just before the target's array,
// which its own goes on into: [its letter] then the target's letters. Each
// chain of such classes ends in a class of its own array; returns the
// number of letter sets of all.
std::size_t placePositionLetters(TreeParts* tree) {
  std::vector<int> before(tree->classes.size(), -1);  // the class placed just before a class
  std::vector<bool> chained(tree->classes.size(), false);
  for (std::size_t id = 1; id < tree->classes.size(); ++id) {
    const EndingClass& ending = tree->classes[id];
    if (ending.edgeCount != 1) continue;
    unsigned target = tree->edges[ending.firstEdge].target;
    if (target == 0 || before[target] >= 0) continue;
    before[target] = static_cast<int>(id);
    chained[id] = true;
  }
  std::size_t at = 0;
  for (std::size_t id = 0; id < tree->classes.size(); ++id) {
    if (chained[id]) continue;
    int links = 0;
    for (int c = before[id]; c >= 0; c = before[c]) ++links;
    std::size_t place = at + links;
    at += links + (tree->length - tree->classes[id].position);
    if (at > maxPositionLetters) {
      throw std::length_error("a letter tree of more letter sets than a class can name");
    }
    tree->classes[id].lettersAt = static_cast<unsigned>(place);
    for (int c = before[id]; c >= 0; c = before[c])
      tree->classes[c].lettersAt = static_cast<unsigned>(--place);
  }
  return at;
}

// Sets each class's letters at each position, a class after its edges'
// targets: its edges' letters, then at each later position the union of
// its targets' letters there (for a chained class, already in place).
void gatherPositionLetters(TreeParts* tree) {
  tree->positionLetters.assign(placePositionLetters(tree), 0u);
  for (EndingClass& ending : tree->classes) {
    int count = tree->length - ending.position;
    unsigned* letters = &tree->positionLetters[ending.lettersAt];
    for (int e = ending.firstEdge; e < ending.firstEdge + ending.edgeCount; ++e) {
      const EndingEdge& edge = tree->edges[e];
      const unsigned* after = tree->positionLetters.data() + tree->classes[edge.target].lettersAt;
      letters[0] |= 1u << edge.letter;
      if (after == letters + 1) continue;
      for (int p = 1; p < count; ++p) letters[p] |= after[p - 1];
    }
  }
}

// Sets the highest prior below each node when the tree's words have more
// than one: a leaf's is its word's, a node's the highest of its children's.
void setNodePriors(const Lexicon& lexicon, const std::vector<std::size_t>& levels,
                   TreeParts* tree) {
  std::vector<std::uint32_t> distinct;
  int length = tree->length;
  if (!lexicon.wordPrior.empty()) {
    for (std::size_t leaf = levels[length]; leaf < levels[length + 1]; ++leaf) {
      distinct.push_back(lexicon.wordPrior[tree->nodes[leaf].firstChild]);
    }
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  } else {
    distinct.push_back(0);
  }
  for (std::uint32_t global : distinct) {
    tree->logPriors.push_back(lexicon.logPriors[global]);
    // Below 2^-1000 an exponential loses precision: 2^-1000 stands above it.
    tree->priors.push_back(std::max(std::exp(lexicon.logPriors[global]), std::ldexp(1.0, -1000)));
  }
  if (distinct.size() == 1) return;
  // Indices into ascending priors: the highest prior has the highest index.
  tree->nodePrior.assign(tree->nodes.size(), 0u);
  for (std::size_t leaf = levels[length]; leaf < levels[length + 1]; ++leaf) {
    std::uint32_t global = lexicon.wordPrior[tree->nodes[leaf].firstChild];
    tree->nodePrior[leaf] = static_cast<std::uint32_t>(
        std::lower_bound(distinct.begin(), distinct.end(), global) - distinct.begin());
  }
  for (int depth = length - 1; depth >= 0; --depth) {
    for (std::size_t node = levels[depth]; node < levels[depth + 1]; ++node) {
      std::size_t first = static_cast<std::size_t>(tree->nodes[node].firstChild);
      std::size_t end = childrenEnd(*tree, levels, node, depth);
      tree->nodePrior[node] =
          *std::max_element(&tree->nodePrior[first], &tree->nodePrior[end - 1] + 1);
    }
  }
}

// Builds the tree of the `count` words `ids`, sorted, all `length` letters;
// word w's letters are at words[w].
void buildTree(const Lexicon& lexicon, const char* const* words, const int* ids, std::size_t count,
               int length, LexiconTree* tree) {
  TreeParts parts;
  parts.length = length;
  std::vector<std::size_t> levels = levelStarts(words, ids, count, length);
  layNodes(words, ids, count, levels, &parts);
  classifyEndings(levels, &parts);
  gatherPositionLetters(&parts);
  setNodePriors(lexicon, levels, &parts);
  tree->length = length;
  std::vector<std::int32_t> nodes(parts.nodes.size());
  for (std::size_t n = 0; n < nodes.size(); ++n) nodes[n] = parts.nodes[n].firstChild;
  parts.nodes = std::vector<BuiltNode>();
  tree->nodes = std::move(nodes);
  tree->positionLetters = std::move(parts.positionLetters);
  tree->classes = std::move(parts.classes);
  tree->edges = std::move(parts.edges);
  tree->logPriors = std::move(parts.logPriors);
  tree->priors = std::move(parts.priors);
  tree->nodePrior = std::move(parts.nodePrior);
}

// Builds one tree for each length of the lexicon's words, word w's letters
// at words[w].
void buildTrees(const std::vector<const char*>& words, Lexicon* lexicon) {
  std::vector<std::size_t> starts(maxWordLength + 2, 0);
  for (const char* word : words) ++starts[std::strlen(word) + 1];
  for (int length = 1; length <= maxWordLength; ++length) starts[length + 1] += starts[length];
  std::vector<int> ids(words.size());
  std::vector<std::size_t> next(starts);
  for (std::size_t w = 0; w < words.size(); ++w) {
    ids[next[std::strlen(words[w])]++] = static_cast<int>(w);
  }
  for (int length = 1; length <= maxWordLength; ++length) {
    std::size_t count = starts[length + 1] - starts[length];
    if (count == 0) continue;
    lexicon->trees.emplace_back();
    buildTree(*lexicon, words.data(), &ids[starts[length]], count, length, &lexicon->trees.back());
  }
}

// Sets the text of *lexicon to the words at `wordAt` in `letters`, in
// turn, and its word starts to theirs; returns where each word is in it.
std::vector<const char*> keepWords(const char* letters, const std::vector<std::uint32_t>& wordAt,
                                   Lexicon* lexicon) {
  std::vector<char> text;
  std::vector<std::uint32_t> starts;
  std::vector<std::uint32_t> at(wordAt.size());
  for (std::size_t w = 0; w < wordAt.size(); ++w) {
    const char* word = letters + wordAt[w];
    at[w] = static_cast<std::uint32_t>(text.size());
    if (w % kWordStartStride == 0) starts.push_back(at[w]);
    text.insert(text.end(), word, word + std::strlen(word) + 1);
  }
  starts.push_back(static_cast<std::uint32_t>(wordAt.size()));
  lexicon->text = std::move(text);
  lexicon->wordAt = std::move(starts);
  std::vector<const char*> kept(wordAt.size());
  for (std::size_t w = 0; w < kept.size(); ++w) kept[w] = lexicon->text.data() + at[w];
  return kept;
}

}  // namespace

bool LexiconWords::add(const char* word, std::size_t length, double count) {
  if (!isWordOfLetters(std::string_view(word, length))) return false;
  if (text_.size() + length + 1 > UINT32_MAX || at_.size() >= static_cast<std::size_t>(INT_MAX)) {
    throw std::length_error("a lexicon of more than 4 GiB of letters");
  }
  at_.push_back(static_cast<std::uint32_t>(text_.size()));
  text_.insert(text_.end(), word, word + length);
  text_.push_back('\0');
  if (counted_) counts_.push_back(count);
  return true;
}

WordCounts::WordCounts(LexiconWords words) {
  text_ = std::move(words.text_);
  counts_ = mergeWords(text_.data(), std::move(words.at_), std::move(words.counts_), &at_);
  if (!counts_.empty()) floor_ = *std::min_element(counts_.begin(), counts_.end()) / 2.0;
}

double WordCounts::countOf(const char* word) const {
  auto found = std::lower_bound(
      at_.begin(), at_.end(), word,
      [this](std::uint32_t at, const char* w) { return std::strcmp(text_.data() + at, w) < 0; });
  if (found == at_.end() || std::strcmp(text_.data() + *found, word) != 0) return floor_;
  return counts_[static_cast<std::size_t>(found - at_.begin())];
}

void buildLexicon(LexiconWords words, Lexicon* lexicon, const LexiconPrior& prior) {
  *lexicon = Lexicon();
  try {
    std::vector<std::uint32_t> wordAt;
    std::vector<double> counts =
        mergeWords(words.text_.data(), std::move(words.at_), std::move(words.counts_), &wordAt);
    if (wordAt.empty()) return;
    std::vector<const char*> letters = keepWords(words.text_.data(), wordAt, lexicon);
    words = LexiconWords(false);
    if (prior.counts != nullptr) counts = countsIn(*prior.counts, *lexicon);
    setPriors(counts, prior.weight, lexicon);
    counts = std::vector<double>();
    buildTrees(letters, lexicon);
  } catch (...) {
    *lexicon = Lexicon();
    throw;
  }
}

void buildLexicon(const std::vector<std::pair<std::string, double>>& counted, Lexicon* lexicon,
                  double weight) {
  LexiconWords words(true);
  for (const auto& entry : counted) {
    if (entry.second > 0) words.add(entry.first.data(), entry.first.size(), entry.second);
  }
  buildLexicon(std::move(words), lexicon, {nullptr, weight});
}

}  // namespace typosim
