// The corrector's letter trees and its exact pruned search.
#include "models/lexicon_correction.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "models/typing_probability.h"

namespace {

const double minusInfinity = -std::numeric_limits<double>::infinity();

bool isLetterWord(const std::string& word) {
  if (word.empty() || word.size() > 99) return false;
  return std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// Builds the node `node` at `depth` for the sorted words ids[begin, end),
// which share their first `depth` letters; returns its maxLogPrior.
double buildNode(const Lexicon& lexicon, const std::vector<int>& ids, size_t begin, size_t end,
                 int depth, int node, LexiconTree* tree) {
  if (depth == tree->length) {
    tree->nodes[node].word = ids[begin];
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
    tree->nodes.push_back({0, 0, -1, lexicon.words[ids[starts[c]]][depth], minusInfinity});
  }
  double best = minusInfinity;
  for (int c = 0; c < count; ++c) {
    best = std::max(best, buildNode(lexicon, ids, starts[c], starts[c + 1], depth + 1, first + c,
                                    tree));
  }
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
    tree.nodes.push_back({0, 0, -1, '\0', minusInfinity});
    buildNode(*lexicon, group.second, 0, group.second.size(), 0, 0, &tree);
    lexicon->trees.push_back(std::move(tree));
  }
}

namespace {

// The typed word's emissions scaled so that the likeliest letter of each
// typed character has 1: the scaled score of any word is its probability
// over exp(logScale).
struct ScaledTyping {
  int length;
  std::vector<double> emission;  // emission[i * 26 + letter]
  double logScale;
};

// False when some typed character no letter can type.
bool scaleTyping(ChannelTables& tables, const std::string& typed, ScaledTyping* scaled) {
  scaled->length = static_cast<int>(typed.size());
  scaled->emission.assign(26 * typed.size(), 0.0);
  scaled->logScale = 0.0;
  for (int i = 0; i < scaled->length; ++i) {
    int code = typedCode(typed[i]);
    if (code == 26) return false;
    double largest = 0.0;
    for (int letter = 0; letter < 26; ++letter) {
      double chance = keyboardTableOf(tables, static_cast<char>('a' + letter))[code];
      scaled->emission[i * 26 + letter] = chance;
      largest = std::max(largest, chance);
    }
    if (!(largest > 0.0)) return false;
    for (int letter = 0; letter < 26; ++letter) scaled->emission[i * 26 + letter] /= largest;
    scaled->logScale += std::log(largest);
  }
  return true;
}

// The spelling chain of n-letter words read for bounds on a typing of
// `length` characters.
struct ChainBounds {
  int n;
  const double* initial;
  const double* rows;  // row s: n + 1 entries
  // ahead[d * (length + 1) + m]: the largest chance, over the letter states
  // j >= d, that the chain entering j types exactly m characters from there
  // to the final state (0 when d = n or m = 0).
  std::vector<double> ahead;
  // skipped[d]: the chance that the first state is d or later and the
  // chain then types all `length` characters.
  std::vector<double> skipped;
  // later[s * (n + 1) + d]: the chance of moving from s to a letter state
  // from d on.
  std::vector<double> later;
};

double transitionOf(const ChainBounds& chain, int from, int to) {
  return chain.rows[from * (chain.n + 1) + to];
}

// ends[j * (length + 1) + m]: the chance that the chain entering letter
// state j types exactly m characters before the final state.
std::vector<double> typingLengths(const ChainBounds& chain, int length) {
  int n = chain.n;
  std::vector<double> ends(n * (length + 1), 0.0);
  for (int m = 1; m <= length; ++m) {
    for (int j = n - 1; j >= 0; --j) {
      double sum = m == 1 ? transitionOf(chain, j, n) : 0.0;
      if (m > 1) {
        for (int k = j; k < n; ++k) sum += transitionOf(chain, j, k) * ends[k * (length + 1) + m - 1];
      }
      ends[j * (length + 1) + m] = sum;
    }
  }
  return ends;
}

void boundChain(ChannelTables& tables, int n, int length, ChainBounds* chain) {
  const double* spelling = spellingTablesOf(tables, n);
  chain->n = n;
  chain->initial = spelling;
  chain->rows = spelling + n;
  std::vector<double> ends = typingLengths(*chain, length);
  chain->ahead.assign((n + 1) * (length + 1), 0.0);
  chain->skipped.assign(n + 1, 0.0);
  for (int d = n - 1; d >= 0; --d) {
    for (int m = 1; m <= length; ++m) {
      chain->ahead[d * (length + 1) + m] =
          std::max(chain->ahead[(d + 1) * (length + 1) + m], ends[d * (length + 1) + m]);
    }
    chain->skipped[d] = chain->skipped[d + 1] + chain->initial[d] * ends[d * (length + 1) + length];
  }
  chain->later.assign(n * (n + 1), 0.0);
  for (int s = 0; s < n; ++s) {
    for (int d = n - 1; d >= 0; --d) {
      double move = d > s ? transitionOf(*chain, s, d) : 0.0;
      chain->later[s * (n + 1) + d] = chain->later[s * (n + 1) + d + 1] + move;
    }
  }
}

// The best words so far, worst first, and the score a word must beat.
struct BestWords {
  int k;
  std::vector<Correction> kept;  // a heap: the worst on top
};

// Whether a is a better correction than b: a higher score, or the same
// score and earlier in the lexicon.
bool better(const Correction& a, const Correction& b) {
  if (a.logScore != b.logScore) return a.logScore > b.logScore;
  return a.word < b.word;
}

void offer(BestWords& best, Correction candidate) {
  if (candidate.logScore == minusInfinity) return;
  if (static_cast<int>(best.kept.size()) == best.k) {
    if (!better(candidate, best.kept.front())) return;
    std::pop_heap(best.kept.begin(), best.kept.end(), better);
    best.kept.pop_back();
  }
  best.kept.push_back(candidate);
  std::push_heap(best.kept.begin(), best.kept.end(), better);
}

// Whether a branch whose scores are at most exp(logBound) can still enter:
// the margin keeps rounding in the bound from pruning a tie.
bool mayEnter(const BestWords& best, double logBound) {
  if (static_cast<int>(best.kept.size()) < best.k) return logBound > minusInfinity;
  double threshold = best.kept.front().logScore;
  return logBound + 1e-9 * std::max(1.0, std::fabs(threshold)) >= threshold;
}

// The search through one tree for one typed word.
struct TreeSearch {
  const Lexicon* lexicon;
  const LexiconTree* tree;
  const ScaledTyping* typing;
  ChainBounds chain;
  std::vector<double> columns;   // columns[s * length + i]: state s at character i
  std::vector<double> children;  // per depth: 26 candidate columns
  std::vector<double> base;      // per depth: the moves into the next state
  ChannelTables* tables;
  const std::string* typed;
};

// The scaled chance of the prefix's states typing the characters up to i
// and then the word typing the rest, summed over i: an upper bound on the
// scaled probability of every word with this prefix, given the columns of
// states 0 to depth - 1 and the bound after them.
double prefixBound(const TreeSearch& search, int depth, const double* column, int state) {
  int length = search.typing->length;
  const ChainBounds& chain = search.chain;
  double sum = column[length - 1] * transitionOf(chain, state, chain.n);
  double later = chain.later[state * (chain.n + 1) + depth];
  if (later == 0.0) return sum;
  double rest = 0.0;
  for (int i = 0; i + 1 < length; ++i) {
    rest += column[i] * chain.ahead[depth * (length + 1) + length - 1 - i];
  }
  return sum + later * rest;
}

void searchNode(TreeSearch& search, int node, int depth, BestWords& best);

// The score of the word at a leaf, from the columns of all its states.
void scoreLeaf(TreeSearch& search, int node, BestWords& best) {
  const LexiconNode& leaf = search.tree->nodes[node];
  int n = search.chain.n;
  int length = search.typing->length;
  double scaled = 0.0;
  for (int s = 0; s < n; ++s) {
    scaled += search.columns[s * length + length - 1] * transitionOf(search.chain, s, n);
  }
  double logScore = std::log(scaled) + search.typing->logScale;
  if (!std::isnormal(scaled)) {
    PreparedWord prepared;
    prepareWord(*search.tables, search.lexicon->words[leaf.word].c_str(), &prepared);
    logScore = logProbabilityOfTyping(prepared, search.typed->c_str());
  }
  offer(best, {leaf.word, logScore + search.lexicon->logPrior[leaf.word]});
}

// Fills the column of state `depth` for the letter `letter` from the
// moves into it (`base`).
void childColumn(const TreeSearch& search, int depth, int letter, const double* base,
                 double* column) {
  const ScaledTyping& typing = *search.typing;
  double repeat = transitionOf(search.chain, depth, depth);
  column[0] = typing.emission[letter] * search.chain.initial[depth];
  for (int i = 1; i < typing.length; ++i) {
    column[i] = typing.emission[i * 26 + letter] * (base[i - 1] + column[i - 1] * repeat);
  }
}

void searchChildren(TreeSearch& search, int node, int depth, BestWords& best) {
  int length = search.typing->length;
  const LexiconNode& parent = search.tree->nodes[node];
  double* base = &search.base[depth * length];
  double parentPart = search.chain.skipped[depth + 1];
  for (int i = 0; i < length; ++i) {
    double sum = 0.0;
    for (int from = 0; from < depth; ++from) {
      sum += search.columns[from * length + i] * transitionOf(search.chain, from, depth);
    }
    base[i] = sum;
  }
  for (int s = 0; s < depth; ++s) {
    parentPart += prefixBound(search, depth + 1, &search.columns[s * length], s);
  }
  double* columns = &search.children[depth * 26 * length];
  std::vector<std::pair<double, int>> order;
  for (int c = 0; c < parent.childCount; ++c) {
    const LexiconNode& child = search.tree->nodes[parent.firstChild + c];
    double* column = &columns[c * length];
    childColumn(search, depth, child.letter - 'a', base, column);
    double bound = parentPart + prefixBound(search, depth + 1, column, depth);
    double logBound = std::log(bound) + search.typing->logScale + child.maxLogPrior;
    if (mayEnter(best, logBound)) order.push_back({logBound, c});
  }
  std::sort(order.begin(), order.end(),
            [](const std::pair<double, int>& a, const std::pair<double, int>& b) {
              return a.first > b.first || (a.first == b.first && a.second < b.second);
            });
  for (const auto& entry : order) {
    if (!mayEnter(best, entry.first)) break;
    std::copy(&columns[entry.second * length], &columns[entry.second * length] + length,
              &search.columns[depth * length]);
    searchNode(search, parent.firstChild + entry.second, depth + 1, best);
  }
}

void searchNode(TreeSearch& search, int node, int depth, BestWords& best) {
  if (depth == search.chain.n) {
    scoreLeaf(search, node, best);
  } else {
    searchChildren(search, node, depth, best);
  }
}

void searchTree(const Lexicon& lexicon, const LexiconTree& tree, ChannelTables& tables,
                const std::string& typed, const ScaledTyping& typing, BestWords& best) {
  TreeSearch search;
  search.lexicon = &lexicon;
  search.tree = &tree;
  search.typing = &typing;
  search.tables = &tables;
  search.typed = &typed;
  boundChain(tables, tree.length, typing.length, &search.chain);
  search.columns.assign(tree.length * typing.length, 0.0);
  search.children.assign(tree.length * 26 * typing.length, 0.0);
  search.base.assign(tree.length * typing.length, 0.0);
  searchNode(search, 0, 0, best);
}

// The trees in the order to search them: lengths nearest the typed one
// first, so that good words set a high bar early.
std::vector<const LexiconTree*> treesByNearness(const Lexicon& lexicon, int length) {
  std::vector<const LexiconTree*> trees;
  for (const LexiconTree& tree : lexicon.trees) trees.push_back(&tree);
  std::stable_sort(trees.begin(), trees.end(), [length](const LexiconTree* a, const LexiconTree* b) {
    return std::abs(a->length - length) < std::abs(b->length - length);
  });
  return trees;
}

// The kept words best first, each scored as the library scores it.
std::vector<Correction> finalScores(const Lexicon& lexicon, ChannelTables& tables,
                                    const std::string& typed, std::vector<Correction> kept) {
  PreparedWord prepared;
  for (Correction& correction : kept) {
    prepareWord(tables, lexicon.words[correction.word].c_str(), &prepared);
    correction.logScore =
        logProbabilityOfTyping(prepared, typed.c_str()) + lexicon.logPrior[correction.word];
  }
  std::sort(kept.begin(), kept.end(), better);
  return kept;
}

// Whether the pruning can be trusted: the bar that pruned was a normal
// number in the scaled units, so no bound that underflowed to 0 hid a word
// above it. Otherwise (a typing so unlikely under every word, or fewer than
// k words possible) the words are scored one by one.
bool boundsHeld(const Lexicon& lexicon, const ScaledTyping& typing, const BestWords& best) {
  if (static_cast<int>(best.kept.size()) < best.k) {
    return best.kept.size() == lexicon.words.size();
  }
  for (const Correction& correction : best.kept) {
    double scaled = correction.logScore - lexicon.logPrior[correction.word] - typing.logScale;
    if (!(scaled > std::log(std::numeric_limits<double>::min()) + 40.0)) return false;
  }
  return true;
}

}  // namespace

std::vector<Correction> correctFromLexicon(const Lexicon& lexicon, ChannelTables& tables,
                                           const std::string& typed, int k) {
  BestWords best = {k, {}};
  ScaledTyping typing;
  if (k <= 0 || typed.empty() || !scaleTyping(tables, typed, &typing)) return {};
  for (const LexiconTree* tree : treesByNearness(lexicon, typing.length)) {
    searchTree(lexicon, *tree, tables, typed, typing, best);
  }
  if (!boundsHeld(lexicon, typing, best)) return correctExhaustively(lexicon, tables, typed, k);
  return finalScores(lexicon, tables, typed, best.kept);
}

std::vector<Correction> correctExhaustively(const Lexicon& lexicon, ChannelTables& tables,
                                            const std::string& typed, int k) {
  BestWords best = {k, {}};
  if (k <= 0) return {};
  PreparedWord prepared;
  for (size_t w = 0; w < lexicon.words.size(); ++w) {
    prepareWord(tables, lexicon.words[w].c_str(), &prepared);
    double logScore = logProbabilityOfTyping(prepared, typed.c_str()) + lexicon.logPrior[w];
    offer(best, {static_cast<int>(w), logScore});
  }
  std::sort(best.kept.begin(), best.kept.end(), better);
  return best.kept;
}
