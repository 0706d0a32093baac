// The best words so far and the rounding margin of the corrector's pruning.
#include "models/top_words.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "models/typing_probability.h"

namespace typosim {

namespace {

// Keeps the k best corrections in a heap with the worst on top, so that its score is the threshold
// for pruning. Between startTopWords and sortedWords, mayEnter and scaledBar test bounds loosely
// against that threshold, while offerScored lets a surviving word in only with its exact score.
const double minusInfinity = -std::numeric_limits<double>::infinity();

// The rounding margin of a decision against `threshold`.
double marginAt(const TopWords& top, double threshold) {
  // For eight typed characters share is 1e-10 x 10 = 1e-9, so a threshold of -20 gives a margin of
  // 2e-8; the max keeps the margin from vanishing as the threshold nears 0.
  return top.share * std::max(1.0, std::fabs(threshold));
}

}  // namespace

void startTopWords(int k, const std::string& typed, TopWords* top) {
  top->k = k;
  top->kept.clear();
  top->share = kRoundingPerCharacter * (static_cast<double>(typed.size()) + 2.0);
}

bool betterCorrection(const Correction& a, const Correction& b) {
  if (a.logScore != b.logScore) return a.logScore > b.logScore;
  return a.word < b.word;
}

double scoreOf(const Lexicon& lexicon, ChannelTables& tables, const std::string& typed, int word,
               TrellisTables* prepared) {
  prepareWord(tables, lexicon.word(word), prepared);
  return logProbabilityOfTyping(*prepared, typed) + lexicon.logPrior(word);
}

void offer(TopWords& top, Correction candidate) {
  if (candidate.logScore == minusInfinity) return;
  if (static_cast<int>(top.kept.size()) == top.k) {
    if (!betterCorrection(candidate, top.kept.front())) return;
  }
  // A word scored before the search (Corrector's near words) may be offered again.
  for (const Correction& kept : top.kept) {
    if (kept.word == candidate.word) return;
  }
  if (static_cast<int>(top.kept.size()) == top.k) {
    // betterCorrection serves as the heap's less-than, so the worst word is its maximum: pop_heap
    // moves it to the back for pop_back to drop.
    std::pop_heap(top.kept.begin(), top.kept.end(), betterCorrection);
    top.kept.pop_back();
  }
  top.kept.push_back(candidate);
  std::push_heap(top.kept.begin(), top.kept.end(), betterCorrection);
}

bool mayEnter(const TopWords& top, double logBound) {
  if (static_cast<int>(top.kept.size()) < top.k) return logBound > minusInfinity;
  double threshold = top.kept.front().logScore;
  return logBound + marginAt(top, threshold) >= threshold;
}

void offerScored(const Lexicon& lexicon, ChannelTables& tables, const std::string& typed, int word,
                 double logEstimate, TopWords& top) {
  if (!mayEnter(top, logEstimate)) return;
  // The estimate only gates the work; the score kept comes from scoreOf, which prepares the word
  // in top.prepared.
  offer(top, {word, scoreOf(lexicon, tables, typed, word, &top.prepared)});
}

double scaledBar(const TopWords& top, double logScale) {
  if (static_cast<int>(top.kept.size()) < top.k) return 0.0;
  double threshold = top.kept.front().logScore;
  double bar = std::exp(threshold - 2.0 * marginAt(top, threshold) - logScale);
  return bar >= std::ldexp(1.0, -1000) ? bar : 0.0;
}

std::vector<Correction> sortedWords(const TopWords& top) {
  // Sorting a copy leaves the heap order that offer relies on untouched.
  std::vector<Correction> words = top.kept;
  std::sort(words.begin(), words.end(), betterCorrection);
  return words;
}

}  // namespace typosim
