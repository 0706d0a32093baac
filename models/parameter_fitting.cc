// Expectation maximisation of the four free parameters of the typing model.
#include "models/parameter_fitting.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <map>

#include "models/channel_tables.h"
#include "models/insertion_model.h"
#include "models/keyboard_layout.h"
#include "models/keyboard_model.h"
#include "models/trellis.h"
#include "models/typing_probability.h"

namespace typosim {

namespace {

const double minusInfinity = -std::numeric_limits<double>::infinity();

// The expected number of times each event of the model happened in the data.
struct ExpectedCounts {
  double keyDistance[14] = {};    // keys typed at each ring distance, 0 a hit
  double keyPairs[26][26] = {};   // [wanted][typed]: keys typed for each letter
  double swaps = 0.0;             // moves that swapped
  double swappable = 0.0;         // moves into a letter with a next letter, swaps included
  double undoubles = 0.0;         // plain moves that dropped a double
  double doubledMoves = 0.0;      // plain moves into a letter they may drop, drops included
  double inserts = 0.0;           // keys inserted
  double insertable = 0.0;        // steps from letters with a next letter, inserts included
  double insertedBy[3] = {};      // inserted keys by the mixture's part: next, near, table
  double insertedTable[26] = {};  // inserted keys from the table, by key
  double repeats = 0.0;
  double moves = 0.0;
  // skips[m][k]: moves k states ahead when m states (the final one
  // included) lay ahead; the first state of a word of n letters counts as
  // k = s + 1 with m = n, outside repeats and moves.
  std::vector<std::vector<double>> skips;
};

void addSkip(ExpectedCounts* counts, int ahead, int k, double weight) {
  if (counts->skips.size() <= static_cast<size_t>(ahead)) counts->skips.resize(ahead + 1);
  std::vector<double>& row = counts->skips[ahead];
  if (row.size() <= static_cast<size_t>(k)) row.resize(ahead + 1, 0.0);
  row[k] += weight;
}

// The counts of one move from letter state `from` (-1 for the start) into
// letter `to` of an n-letter word, plain or swapped.
void addMove(ExpectedCounts* counts, int n, int from, int to, bool swapped, double weight) {
  if (swapped) counts->swaps += weight;
  if (swapped || to + 1 < n) counts->swappable += weight;
  if (from < 0) {
    addSkip(counts, n, to + 1, weight);
  } else if (to == from) {
    counts->repeats += weight;
  } else {
    counts->moves += weight;
    addSkip(counts, n - from, to - from, weight);
  }
}

// The counts of a plain move from `from` (-1 for the start) that lands on
// `to` (n: the final state), `weight` times: the part of its entry that
// dropped the double to - 1 as a move into to - 1 that dropped it, the rest
// as a move into `to`.
void addPlainMove(const TrellisTables& word, const std::string& wanted, int from, int to,
                  double weight, ExpectedCounts* counts) {
  int n = word.n;
  double dropped = 0.0;
  if (word.undoubles) {
    double part = undoubleMoveWeight(word, from, to);
    if (part > 0.0) {
      dropped = weight * (part / (from < 0 ? word.initial[to] : word.into[to * n + from]));
      counts->undoubles += dropped;
      counts->doubledMoves += dropped;
      addMove(counts, n, from, to - 1, false, dropped);
    }
    if (to < n && to > from && dropsDouble(wanted, from, to)) {
      counts->doubledMoves += weight - dropped;
    }
  }
  addMove(counts, n, from, to, false, weight - dropped);
}

// The scaled forward and backward columns of one pair.
struct Passes {
  std::vector<double> alpha, beta, scale;  // alpha and beta: row i of n
};

// The counts of one key: letter `wanted` of the word typed as `typed`.
void addKey(ExpectedCounts* counts, char wanted, char typed, double weight) {
  counts->keyDistance[circularDistance(wanted, typed)] += weight;
  counts->keyPairs[wanted - 'a'][typed - 'a'] += weight;
}

// The forward trellis's columns for the counts: every row kept, each divided
// by its sum (scale[i], the factor taken out at typed character i) so that
// it sums to 1; scale[length] is the move to the final state. An impossible
// row ends the pass.
class NormalisedRows {
 public:
  NormalisedRows(int n, int length, Passes* passes) : n_(n), passes_(passes) {
    passes->alpha.assign(length * n, 0.0);
    passes->scale.assign(length + 1, 0.0);
  }
  double* next() { return &passes_->alpha[row_ * n_]; }
  const double* last() const { return &passes_->alpha[(row_ - 1) * n_]; }
  const double* older() const { return &passes_->alpha[(row_ - 2) * n_]; }
  double fromStart(double weight) const { return weight / passes_->scale[0]; }
  double fromOlder(double weight) const { return weight / passes_->scale[row_ - 1]; }
  bool close(int i, double total) {
    if (!(total > 0.0)) return false;
    double* row = next();
    for (int s = 0; s < n_; ++s) row[s] /= total;
    passes_->scale[i] = total;
    logProbability_ += std::log(total);
    row_ += 1;
    return true;
  }
  double impossible() const { return minusInfinity; }
  double finish(double final) {
    if (!(final > 0.0)) return minusInfinity;
    passes_->scale[row_] = final;
    return logProbability_ + std::log(final);
  }

 private:
  int n_;
  Passes* passes_;
  int row_ = 0;
  double logProbability_ = 0.0;
};

// The scaled forward pass (NormalisedRows); a word whose moves may swap adds
// the swaps that land on each state at character i (their first key typed
// at i - 1) from the row before last. Returns log P(typed | word),
// -infinity when 0.
double forwardRows(const TrellisTables& word, const std::string& typed, Passes* passes) {
  NormalisedRows rows(word.n, static_cast<int>(typed.size()), passes);
  return forwardTrellis(word, typed, rows);
}

// Adds the expected counts of one pair, `weight` times, from its passes.
void addPairCounts(const TrellisTables& word, const std::string& wanted, const std::string& typed,
                   const Passes& passes, double weight, ExpectedCounts* counts) {
  int n = word.n;
  int length = static_cast<int>(typed.size());
  for (int i = 0; i < length; ++i) {
    for (int s = 0; s < n; ++s) {
      double posterior = weight * passes.alpha[i * n + s] * passes.beta[i * n + s];
      addKey(counts, wanted[s], typed[i], posterior);
      if (i == 0) addPlainMove(word, wanted, -1, s, posterior, counts);
    }
  }
  for (int i = 0; i + 1 < length; ++i) {
    const double* emission = &word.emission[typedCode(typed[i + 1]) * n];
    for (int from = 0; from < n; ++from) {
      double share = weight * passes.alpha[i * n + from] / passes.scale[i + 1];
      for (int to = from; to < n; ++to) {
        double move =
            share * word.into[to * n + from] * emission[to] * passes.beta[(i + 1) * n + to];
        addPlainMove(word, wanted, from, to, move, counts);
      }
    }
  }
  for (int s = 0; s < n; ++s) {
    double end =
        weight * passes.alpha[(length - 1) * n + s] * word.into[n * n + s] / passes.scale[length];
    addPlainMove(word, wanted, s, n, end, counts);
  }
}

// addPairCounts for a word whose moves may swap, move by move: each plain
// move and each swap with the keys it typed, and the move to the final state.
void addPairCountsWithSwaps(const TrellisTables& word, const std::string& wanted,
                            const std::string& typed, const Passes& passes, double weight,
                            ExpectedCounts* counts) {
  int n = word.n;
  int length = static_cast<int>(typed.size());
  const std::vector<double>& alpha = passes.alpha;
  const std::vector<double>& beta = passes.beta;
  const std::vector<double>& scale = passes.scale;
  for (int i = 0; i < length; ++i) {
    const double* emission = emissionRow(word, typed[i]);
    for (int to = 0; to < n; ++to) {
      double landing = weight * emission[to] * beta[i * n + to] / scale[i];
      for (int from = i == 0 ? -1 : 0; from <= (i == 0 ? -1 : to); ++from) {
        double into =
            from < 0 ? word.initial[to] : alpha[(i - 1) * n + from] * word.into[to * n + from];
        if (into * landing == 0.0) continue;
        addKey(counts, wanted[to], typed[i], into * landing);
        addPlainMove(word, wanted, from, to, into * landing, counts);
      }
      if (i == 0 || to == 0) continue;
      int j = to - 1;
      double keys = withSwapKeys(weight, emissionRow(word, typed[i - 1]), emission, j) *
                    beta[i * n + to] / (scale[i - 1] * scale[i]);
      for (int from = i == 1 ? -1 : 0; from <= (i == 1 ? -1 : j); ++from) {
        double into = from < 0 ? swapMoveWeight(word, from, j)
                               : alpha[(i - 2) * n + from] * swapMoveWeight(word, from, j);
        double move = into * keys;
        if (move == 0.0) continue;
        addKey(counts, wanted[to], typed[i - 1], move);
        addKey(counts, wanted[j], typed[i], move);
        addMove(counts, n, from, j, true, move);
      }
    }
  }
  for (int s = 0; s < n; ++s) {
    double end = weight * alpha[(length - 1) * n + s] * word.into[n * n + s] / scale[length];
    addPlainMove(word, wanted, s, n, end, counts);
  }
}

// The two parts of the inserted keys' mixture (buildInsertionParts) of each
// letter before each letter, built on first use for one record.
class InsertionParts {
 public:
  explicit InsertionParts(const TypistParameters& typist) : typist_(typist), parts_(26 * 26) {}
  // The chance of `code` from each part, times the part's weight.
  void weighted(char letter, char next, int code, double out[3]) {
    Parts& parts = parts_[(letter - 'a') * 26 + next - 'a'];
    if (!parts.built) {
      buildInsertionParts(typist_, letter - 'a', next - 'a', parts.next, parts.near);
      parts.built = true;
    }
    const InsertedKeys& insert = typist_.insert;
    out[0] = insert.next * parts.next[code];
    out[1] = insert.near * parts.near[code];
    out[2] = insert.table * insert.keys[code];
  }

 private:
  struct Parts {
    bool built = false;
    double next[26];
    double near[26];
  };
  const TypistParameters& typist_;
  std::vector<Parts> parts_;
};

// Adds the counts of the inserted keys of one pair: each stay on a letter
// with a next letter that types a key, shared among the mixture's parts by
// their chances of that key, and the steps taken from such letters (every
// landing on one is followed by one step). `keysByLanding`: the pair's key
// counts were taken from every landing, inserted keys included, and the
// inserted ones are taken back out.
void addInsertionCounts(const TrellisTables& word, const std::string& wanted,
                        const std::string& typed, const Passes& passes, double weight,
                        bool keysByLanding, InsertionParts& parts, ExpectedCounts* counts) {
  int n = word.n;
  int length = static_cast<int>(typed.size());
  for (int i = 0; i < length; ++i) {
    for (int s = 0; s + 1 < n; ++s) {
      counts->insertable += weight * passes.alpha[i * n + s] * passes.beta[i * n + s];
    }
  }
  for (int i = 0; i + 1 < length; ++i) {
    int code = typedCode(typed[i + 1]);
    for (int s = 0; s + 1 < n; ++s) {
      double inserted = weight * passes.alpha[i * n + s] / passes.scale[i + 1] *
                        insertedKeyWeight(word, code, s) * passes.beta[(i + 1) * n + s];
      if (inserted == 0.0) continue;
      counts->inserts += inserted;
      if (keysByLanding) addKey(counts, wanted[s], typed[i + 1], -inserted);
      double by[3];
      parts.weighted(wanted[s], wanted[s + 1], code, by);
      double total = by[0] + by[1] + by[2];
      for (int part = 0; part < 3; ++part) counts->insertedBy[part] += inserted * by[part] / total;
      counts->insertedTable[code] += inserted * by[2] / total;
    }
  }
}

// The counts of either kind of word.
void addCountsOf(const TrellisTables& word, const std::string& wanted, const std::string& typed,
                 Passes* passes, double weight, InsertionParts& parts, ExpectedCounts* counts) {
  backwardTrellis(word, typed, passes->scale.data(), &passes->beta);
  if (word.inserts) {
    addInsertionCounts(word, wanted, typed, *passes, weight, !word.swaps, parts, counts);
  }
  if (!word.swaps) {
    addPairCounts(word, wanted, typed, *passes, weight, counts);
    return;
  }
  addPairCountsWithSwaps(word, wanted, typed, *passes, weight, counts);
}

// Below this share of typings other than the word, 1 - P(w|w) keeps fewer
// than 33 of its 53 bits, and the share is summed term by term instead.
constexpr double cancellingShare = 0x1p-20;

// The chance that the word of `word`, `wanted`, is typed as anything else,
// given the log of its chance of being typed right: -expm1 of that, without
// cancellation, while it is not small; otherwise summed over each first
// departure from the word (probabilityOfOtherTyping).
double chanceOfOtherTyping(const TrellisTables& word, const std::string& wanted, double logSame) {
  double other = -std::expm1(logSame);
  return other < cancellingShare ? probabilityOfOtherTyping(word, wanted.c_str()) : other;
}

// The pairs grouped by wanted word: each word's pairs, and how many pairs
// (by count) want it.
struct WordGroup {
  std::string wanted;
  std::vector<const TypingPair*> pairs;
  double count = 0.0;
};

std::vector<WordGroup> groupsOf(const std::vector<TypingPair>& pairs, bool errorsOnly) {
  std::map<std::string, WordGroup> byWord;
  for (const TypingPair& pair : pairs) {
    if (errorsOnly && pair.typed == pair.wanted) continue;
    WordGroup& group = byWord[pair.wanted];
    group.wanted = pair.wanted;
    group.pairs.push_back(&pair);
    group.count += pair.count;
  }
  std::vector<WordGroup> groups;
  for (auto& entry : byWord) groups.push_back(std::move(entry.second));
  return groups;
}

// One pass over the data: the log-likelihood, and the expected counts when
// `counts` is not null.
double expectation(const TypistParameters& parameters, const std::vector<WordGroup>& groups,
                   bool errorsOnly, ExpectedCounts* counts) {
  ChannelTables tables;
  startChannelTables(parameters, TableFlavour::kModel, &tables);
  TrellisTables word;
  Passes passes;
  InsertionParts parts(parameters);
  double logLikelihood = 0.0;
  for (const WordGroup& group : groups) {
    prepareWord(tables, group.wanted, &word);
    for (const TypingPair* pair : group.pairs) {
      double logProbability = forwardRows(word, pair->typed, &passes);
      logLikelihood += pair->count * logProbability;
      if (logProbability == minusInfinity) return minusInfinity;
      if (counts == nullptr) continue;
      addCountsOf(word, group.wanted, pair->typed, &passes, pair->count, parts, counts);
    }
    if (!errorsOnly) continue;
    double logSame = forwardRows(word, group.wanted, &passes);
    double other = chanceOfOtherTyping(word, group.wanted, logSame);
    logLikelihood -= group.count * std::log(other);
    if (counts == nullptr || logSame == minusInfinity) continue;
    double same = std::exp(logSame);
    addCountsOf(word, group.wanted, group.wanted, &passes, group.count * same / other, parts,
                counts);
  }
  return logLikelihood;
}

// The root of a decreasing `slope` over x = -log(degree) in the search
// range; *onBound when the range's end holds the maximum.
template <typename Slope>
double maximisingDegree(Slope slope, bool* onBound) {
  double low = -std::log(maxFittedDegree);
  double high = -std::log(minFittedDegree);
  *onBound = true;
  if (!(slope(low) > 0.0)) return maxFittedDegree;
  if (!(slope(high) < 0.0)) return minFittedDegree;
  *onBound = false;
  for (int step = 0; step < 200 && high - low > 1e-15; ++step) {
    double middle = 0.5 * (low + high);
    if (slope(middle) > 0.0) {
      low = middle;
    } else {
      high = middle;
    }
  }
  return std::exp(-0.5 * (low + high));
}

// The slope in x of the expected keyboard log-likelihood of the misses: the
// observed distance total less the count times the mean distance at x.
double keyboardSlope(const ExpectedCounts& counts, double x) {
  double observed = 0.0, misses = 0.0, weights = 0.0, weighted = 0.0;
  for (int d = 1; d <= 13; ++d) {
    double keys = d == 13 ? 1.0 : 2.0;
    double shift = x > 0 ? 13.0 * x : x;
    double weight = keys * std::exp(d * x - shift);
    observed += d * counts.keyDistance[d];
    misses += counts.keyDistance[d];
    weights += weight;
    weighted += d * weight;
  }
  return observed - misses * weighted / weights;
}

// The same for the skips: for each number of states ahead m, the observed
// skip total less the count times the mean skip at x.
double spellingSlope(const ExpectedCounts& counts, double x) {
  double slope = 0.0;
  for (size_t m = 2; m < counts.skips.size(); ++m) {
    const std::vector<double>& row = counts.skips[m];
    double taken = 0.0, observed = 0.0, weights = 0.0, weighted = 0.0;
    for (size_t k = 1; k < row.size(); ++k) {
      taken += row[k];
      observed += k * row[k];
    }
    if (taken == 0.0) continue;
    double shift = x > 0 ? static_cast<double>(m) * x : x;
    for (size_t k = 1; k <= m; ++k) {
      double weight = std::exp(k * x - shift);
      weights += weight;
      weighted += k * weight;
    }
    slope += observed - taken * weighted / weights;
  }
  return slope;
}

// keyboardSlope on a physical layout, from the counts of each pair of
// letters: for each wanted letter, its misses' distance total less their
// count times the mean distance of a miss at x.
double layoutSlope(const ExpectedCounts& counts, const KeyboardLayout& layout, double x) {
  double slope = 0.0;
  for (int w = 0; w < 26; ++w) {
    double misses = 0.0, observed = 0.0, shift = 0.0;
    for (int t = 0; t < 26; ++t) {
      if (t == w) continue;
      misses += counts.keyPairs[w][t];
      observed += keyDistance(layout, w, t) * counts.keyPairs[w][t];
      shift = std::max(shift, keyDistance(layout, w, t) * x);
    }
    if (misses == 0.0) continue;
    double weights = 0.0, weighted = 0.0;
    for (int t = 0; t < 26; ++t) {
      if (t == w) continue;
      double d = keyDistance(layout, w, t);
      double weight = std::exp(d * x - shift);
      weights += weight;
      weighted += d * weight;
    }
    slope += observed - misses * weighted / weights;
  }
  return slope;
}

double keyPresses(const ExpectedCounts& counts) {
  double total = 0.0;
  for (double keys : counts.keyDistance) total += keys;
  return total;
}

bool hasSkipChoices(const ExpectedCounts& counts) {
  for (size_t m = 2; m < counts.skips.size(); ++m) {
    for (double taken : counts.skips[m]) {
      if (taken > 0.0) return true;
    }
  }
  return false;
}

// 1 - probability, or `share` (the complement as counted or given) where
// that difference rounds to 0 but the share is above 0: a probability of 1
// that stands for 1 - 1e-17, say, keeps its complement.
double complementOf(double probability, double share) {
  double complement = 1.0 - probability;
  return complement == 0.0 && share > 0.0 ? share : complement;
}

// The rule rows of a keyboard: its P_hit, P_miss and deg_kb on its layout,
// learned rows left aside.
LearnedKeys ruleRows(const TypistParameters& typist) {
  KeyboardLayoutChoice rule = typist.keyboard;
  rule.learned.on = false;
  LearnedKeys rows;
  for (int w = 0; w < 26; ++w) {
    buildChosenKeyboardPrTable(typist.model, rule, static_cast<char>('a' + w), rows.rows[w]);
  }
  return rows;
}

// The learned rows that maximise the expected complete log-likelihood plus
// the log of the Dirichlet prior of weight `smoothing` around `rule`.
void maximiseLearnedRows(const ExpectedCounts& counts, const LearnedKeys& rule, double smoothing,
                         LearnedKeys* learned) {
  for (int w = 0; w < 26; ++w) {
    double total = smoothing;
    for (int t = 0; t < 26; ++t) total += counts.keyPairs[w][t];
    for (int t = 0; t < 26; ++t) {
      learned->rows[w][t] = (counts.keyPairs[w][t] + smoothing * rule.rows[w][t]) / total;
    }
  }
  learned->on = true;
}

// The log of the Dirichlet prior of the learned rows, up to a constant: the
// sum of smoothing x rule x log(row) over the entries whose rule is above 0.
double learnedRowsPrior(const LearnedKeys& learned, const LearnedKeys& rule, double smoothing) {
  double sum = 0.0;
  for (int w = 0; w < 26; ++w) {
    for (int t = 0; t < 26; ++t) {
      if (rule.rows[w][t] > 0.0) sum += smoothing * rule.rows[w][t] * std::log(learned.rows[w][t]);
    }
  }
  return sum;
}

// The inserted keys that maximise the expected complete log-likelihood plus
// the log of the table's prior (insertedTablePrior); those the counts say
// nothing about keep their values.
void maximiseInsertedKeys(const ExpectedCounts& counts, InsertedKeys* insert,
                          std::vector<std::string>* onBounds) {
  if (counts.insertable > 0.0) {
    insert->P_insert = counts.inserts / counts.insertable;
    if (insert->P_insert == 0.0 || insert->P_insert == 1.0) onBounds->push_back("P_insert");
  }
  if (!(counts.inserts > 0.0)) return;
  double parts = counts.insertedBy[0] + counts.insertedBy[1] + counts.insertedBy[2];
  insert->next = counts.insertedBy[0] / parts;
  insert->near = counts.insertedBy[1] / parts;
  insert->table = counts.insertedBy[2] / parts;
  for (int key = 0; key < 26; ++key) {
    insert->keys[key] = (counts.insertedTable[key] + 1.0) / (counts.insertedBy[2] + 26.0);
  }
}

// The log of the prior of the inserted keys' table, up to a constant: a
// Dirichlet of 2 for each key (add one to each key's count), so that no key
// is ever impossible.
double insertedTablePrior(const InsertedKeys& insert) {
  double sum = 0.0;
  for (double key : insert.keys) sum += std::log(key);
  return sum;
}

// The parameters that maximise the expected complete log-likelihood; those
// the counts say nothing about keep their values.
TypistParameters maximisation(const TypistParameters& typist, const ExpectedCounts& counts,
                              const FitSettings& settings, std::vector<std::string>* onBounds) {
  TypistParameters nextTypist = typist;
  ModelParameters& next = nextTypist.model;
  const KeyboardLayoutChoice& keyboard = typist.keyboard;
  onBounds->clear();
  bool onBound = false;
  double presses = keyPresses(counts);
  double misses = 0.0;
  for (int d = 1; d <= 13; ++d) misses += counts.keyDistance[d];
  if (presses > 0.0) next.P_hit = counts.keyDistance[0] / presses;
  if (misses > 0.0) {
    next.deg_kb = maximisingDegree(
        [&](double x) {
          return keyboard.ring ? keyboardSlope(counts, x) : layoutSlope(counts, keyboard.layout, x);
        },
        &onBound);
    if (onBound) onBounds->push_back("deg_kb");
  }
  if (counts.repeats + counts.moves > 0.0) {
    next.P_moveOn = counts.moves / (counts.repeats + counts.moves);
  }
  if (hasSkipChoices(counts)) {
    next.deg_sp = maximisingDegree([&](double x) { return spellingSlope(counts, x); }, &onBound);
    if (onBound) onBounds->push_back("deg_sp");
  }
  double turns = counts.repeats + counts.moves;
  next.P_miss = complementOf(next.P_hit, presses > 0.0 ? misses / presses : typist.model.P_miss);
  next.P_repeat =
      complementOf(next.P_moveOn, turns > 0.0 ? counts.repeats / turns : typist.model.P_repeat);
  if (next.P_hit == 0.0 || next.P_miss == 0.0) onBounds->push_back("P_hit");
  if (next.P_moveOn == 0.0 || next.P_repeat == 0.0) onBounds->push_back("P_moveOn");
  if (typist.P_swap > 0.0 && counts.swappable > 0.0) {
    nextTypist.P_swap = counts.swaps / counts.swappable;
    if (nextTypist.P_swap == 0.0 || nextTypist.P_swap == 1.0) onBounds->push_back("P_swap");
  }
  if (settings.fitUndouble && typist.P_undouble > 0.0 && counts.doubledMoves > 0.0) {
    nextTypist.P_undouble = counts.undoubles / counts.doubledMoves;
    if (nextTypist.P_undouble == 0.0 || nextTypist.P_undouble == 1.0) {
      onBounds->push_back("P_undouble");
    }
  }
  if (settings.insertions) maximiseInsertedKeys(counts, &nextTypist.insert, onBounds);
  return nextTypist;
}

}  // namespace

double logLikelihoodOfPairs(const TypistParameters& parameters,
                            const std::vector<TypingPair>& pairs, bool errorsOnly) {
  return expectation(parameters, groupsOf(pairs, errorsOnly), errorsOnly, nullptr);
}

FitResult fitParameters(const TypistParameters& start, const std::vector<TypingPair>& pairs,
                        const FitSettings& settings) {
  std::vector<WordGroup> groups = groupsOf(pairs, settings.errorsOnly);
  FitResult result;
  TypistParameters current = start;
  current.model.P_miss = complementOf(start.model.P_hit, start.model.P_miss);
  current.model.P_repeat = complementOf(start.model.P_moveOn, start.model.P_repeat);
  result.iterations = 0;
  LearnedKeys rule = ruleRows(current);
  // The objective the iterations raise: the log-likelihood, plus the prior
  // of the learned rows when they are learned.
  auto objective = [&](const TypistParameters& typist, double logLikelihood) {
    if (logLikelihood == minusInfinity) return logLikelihood;
    double prior = settings.insertions ? insertedTablePrior(typist.insert) : 0.0;
    if (!settings.learnKeys) return logLikelihood + prior;
    return logLikelihood + prior +
           learnedRowsPrior(typist.keyboard.learned, rule, settings.keySmoothing);
  };
  if (settings.learnKeys && !current.keyboard.learned.on) current.keyboard.learned = rule;
  current.keyboard.learned.on = current.keyboard.learned.on || settings.learnKeys;
  ExpectedCounts counts;
  double logLikelihood = expectation(current, groups, settings.errorsOnly, &counts);
  double reached = objective(current, logLikelihood);
  result.startLogLikelihood = logLikelihood;
  std::vector<std::string> onBounds;
  while (result.iterations < settings.maxIterations && logLikelihood > minusInfinity) {
    TypistParameters next = maximisation(current, counts, settings, &onBounds);
    if (settings.learnKeys) {
      next.model.P_hit = current.model.P_hit;
      next.model.P_miss = current.model.P_miss;
      next.model.deg_kb = current.model.deg_kb;
      onBounds.erase(std::remove_if(onBounds.begin(), onBounds.end(),
                                    [](const std::string& name) {
                                      return name == "P_hit" || name == "deg_kb";
                                    }),
                     onBounds.end());
      maximiseLearnedRows(counts, rule, settings.keySmoothing, &next.keyboard.learned);
    }
    ExpectedCounts nextCounts;
    double nextLogLikelihood = expectation(next, groups, settings.errorsOnly, &nextCounts);
    double nextReached = objective(next, nextLogLikelihood);
    result.iterations += 1;
    if (settings.progress) settings.progress(result.iterations, nextLogLikelihood);
    if (!(nextReached >= reached)) break;
    current = next;
    result.onBounds = onBounds;
    double gain = nextReached - reached;
    logLikelihood = nextLogLikelihood;
    reached = nextReached;
    counts = std::move(nextCounts);
    if (gain <= settings.relativeTolerance * std::fabs(reached)) break;
  }
  result.parameters = current.model;
  result.typist = current;
  result.endLogLikelihood = logLikelihood;
  return result;
}

namespace {

// Runs `tasks` through settings.runTogether, or one after another.
void runTasks(const FitSettings& settings, const std::vector<std::function<void()>>& tasks) {
  if (settings.runTogether) {
    settings.runTogether(tasks);
    return;
  }
  for (const std::function<void()>& task : tasks) task();
}

// The held-out log-likelihood per held-out pair of the rows learned at each
// weight from `base`, fitted on `fitted`, in the order of the weights.
std::vector<double> heldOutLikelihoods(const TypistParameters& base,
                                       const std::vector<TypingPair>& fitted,
                                       const std::vector<TypingPair>& heldOut,
                                       const FitSettings& learned) {
  std::vector<double> perPair(std::size(learnedKeySmoothings));
  std::vector<std::function<void()>> tasks;
  for (size_t i = 0; i < perPair.size(); ++i) {
    tasks.push_back([&, i] {
      FitSettings settings = learned;
      settings.keySmoothing = learnedKeySmoothings[i];
      TypistParameters typist = fitParameters(base, fitted, settings).typist;
      double logLikelihood = logLikelihoodOfPairs(typist, heldOut, settings.errorsOnly);
      perPair[i] = logLikelihood / static_cast<double>(heldOut.size());
    });
  }
  runTasks(learned, tasks);
  return perPair;
}

}  // namespace

FitResult fitLearnedKeys(const TypistParameters& start, const std::vector<TypingPair>& pairs,
                         const FitSettings& settings, KeySmoothingChoice* choice) {
  FitSettings learned = settings;
  learned.learnKeys = true;
  FitSettings together = settings;
  if (settings.runTogether) together.progress = nullptr;
  FitSettings plainTogether = together;
  plainTogether.learnKeys = false;
  FitSettings learnedTogether = together;
  learnedTogether.learnKeys = true;
  std::vector<TypingPair> fitted, heldOut;
  for (size_t i = 0; i < pairs.size(); ++i) (i % 5 == 4 ? heldOut : fitted).push_back(pairs[i]);
  choice->heldOutLogLikelihoods.clear();
  choice->heldOutPairs = static_cast<int>(heldOut.size());
  choice->smoothing = learnedKeySmoothings[std::size(learnedKeySmoothings) - 1];
  TypistParameters base, fittedBase;
  runTasks(settings, {[&] { base = fitParameters(start, pairs, plainTogether).typist; },
                      [&] {
                        if (!heldOut.empty()) {
                          fittedBase = fitParameters(start, fitted, plainTogether).typist;
                        }
                      }});
  if (!heldOut.empty()) {
    std::vector<double> perPair = heldOutLikelihoods(fittedBase, fitted, heldOut, learnedTogether);
    double best = minusInfinity;
    for (size_t i = 0; i < perPair.size(); ++i) {
      choice->heldOutLogLikelihoods.push_back(perPair[i]);
      if (perPair[i] > best) {
        best = perPair[i];
        choice->smoothing = learnedKeySmoothings[i];
      }
    }
  }
  learned.keySmoothing = choice->smoothing;
  return fitParameters(base, pairs, learned);
}

}  // namespace typosim
