// The corrector's driver: the typed word scaled, the trees searched nearest
// length first, and the exhaustive scoring where the bounds cannot be
// trusted.
#include "models/corrector.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "models/near_words.h"

namespace typosim {

namespace {

// Fills `trees` with the lexicon's trees in the order to search them:
// lengths nearest the typed one first, so that good words set a high bar
// early.
void orderTreesByNearness(const Lexicon& lexicon, int length,
                          std::vector<const LexiconTree*>* trees) {
  trees->clear();
  for (const LexiconTree& tree : lexicon.trees) trees->push_back(&tree);
  std::stable_sort(trees->begin(), trees->end(),
                   [length](const LexiconTree* a, const LexiconTree* b) {
                     return std::abs(a->length - length) < std::abs(b->length - length);
                   });
}

}  // namespace

Corrector::Corrector(const Lexicon& lexicon, const TypistParameters& parameters,
                     TableFlavour flavour, CorrectorOptions options)
    : lexicon_(lexicon), options_(options) {
  startChannelTables(parameters, flavour, &tables_);
  if (searchesBySwapBounds()) startSwapSearch(tables_, &swapSearch_);
}

// The columns know neither swaps, dropped doubles nor inserted keys; the
// letter bounds do.
bool Corrector::searchesBySwapBounds() const {
  const TypistParameters& record = tables_.record();
  return record.P_swap != 0.0 || record.P_undouble != 0.0 || record.insert.P_insert != 0.0;
}

std::vector<Correction> Corrector::correct(const std::string& typed, int k) {
  startTopWords(k, typed, &top_);
  if (k <= 0 || typed.empty()) return {};
  if (!scaleTyping(tables_, typed, &typing_)) {
    // A key no letter types may still be an inserted one.
    bool inserts = tables_.record().insert.P_insert != 0.0;
    return inserts ? correctExhaustively(typed, k) : std::vector<Correction>{};
  }
  offerNearWords(typed);
  startColumnSearch(options_.endingsAfterStates, &columnSearch_);
  orderTreesByNearness(lexicon_, typing_.length, &trees_);
  for (const LexiconTree* tree : trees_) {
    if (searchesBySwapBounds()) {
      searchTreeBySwapBounds(lexicon_, *tree, tables_, typed, typing_, top_, swapSearch_);
    } else {
      searchTreeByColumns(lexicon_, *tree, tables_, typed, typing_, top_, columnSearch_);
    }
  }
  if (!boundsHeld()) return correctExhaustively(typed, k);
  return sortedWords(top_);
}

// The words one edit from the typing are often among the best: scored
// first, they set the bar of the search near the K-th best score before its
// first branch. Each is scored as the search would score it, and the search
// does not keep a word twice, so the list is the same.
void Corrector::offerNearWords(const std::string& typed) {
  findWordsWithinOneEdit(lexicon_, typed, &nearWords_);
  for (int word : nearWords_) {
    offer(top_, {word, scoreOf(lexicon_, tables_, typed, word, &top_.prepared)});
  }
}

std::vector<Correction> Corrector::correctExhaustively(const std::string& typed, int k) {
  startTopWords(k, typed, &top_);
  // A NUL byte, which no key types, would end the typing early.
  if (k <= 0 || typed.find('\0') != std::string::npos) return {};
  for (int word = 0; word < lexicon_.wordCount(); ++word) {
    offer(top_, {word, scoreOf(lexicon_, tables_, typed, word, &top_.prepared)});
  }
  return sortedWords(top_);
}

// With k words kept, any word that could pass the K-th has a scaled bound
// (its prior at most the largest) of at least 2^-960, where every bound and
// score holds the precision that kRoundingPerCharacter allows for, and no
// bound that underflowed hid it. Otherwise (a typing so unlikely under
// every word, or fewer than k words possible) the words are scored one by
// one.
bool Corrector::boundsHeld() const {
  if (static_cast<int>(top_.kept.size()) < top_.k) {
    return static_cast<int>(top_.kept.size()) == lexicon_.wordCount();
  }
  double largestLogPrior = -std::numeric_limits<double>::infinity();
  for (const LexiconTree& tree : lexicon_.trees) {
    largestLogPrior = std::max(largestLogPrior, tree.maxLogPrior(tree.root()));
  }
  double scaled = top_.kept.front().logScore - largestLogPrior - typing_.logScale;
  return scaled > -960.0 * std::log(2.0);
}

}  // namespace typosim
