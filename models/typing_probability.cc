// The forward and Viterbi passes of the typing model over a typed string.
#include "models/typing_probability.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "models/keyboard_model.h"
#include "models/sampler.h"
#include "models/spelling_model.h"

namespace {

// The tables of one word read against one typed string, in one flavour.
struct Channel {
  int n;                           // letters of the word; state n is final
  int length;                      // characters typed
  std::vector<double> initial;     // n entries
  std::vector<double> transition;  // row s (n + 1 entries): from letter state s
  std::vector<double> emission;    // row i (n entries): typed[i] from each state
  std::vector<double> scratch;     // a model table before it is realised
};

// Copies or realises `size` entries of channel.scratch into `table`.
void takeTable(Channel& channel, int size, TableFlavour flavour, double* table) {
  if (flavour == TableFlavour::kRealised) {
    realisedPrTable(channel.scratch.data(), size, table);
  } else {
    std::copy(channel.scratch.begin(), channel.scratch.begin() + size, table);
  }
}

void fillSpellingTables(const ModelParameters& parameters, Channel& channel,
                        TableFlavour flavour) {
  int n = channel.n;
  buildInitialPrTable(parameters, channel.scratch.data(), n);
  takeTable(channel, n, flavour, channel.initial.data());
  for (int s = 0; s < n; ++s) {
    buildTransitionPrTable(parameters, channel.scratch.data(), n + 1, s);
    takeTable(channel, n + 1, flavour, &channel.transition[s * (n + 1)]);
  }
}

// Column s of the emission rows: the chance of each typed character when the
// character `wanted` is being typed.
void fillEmissionColumn(const ModelParameters& parameters, Channel& channel, const char* typed,
                        char wanted, int s, TableFlavour flavour) {
  buildKeyboardPrTable(parameters, lowerCaseLetter(wanted), channel.scratch.data());
  double keys[26];
  takeTable(channel, 26, flavour, keys);
  for (int i = 0; i < channel.length; ++i) {
    bool letter = typed[i] >= 'a' && typed[i] <= 'z';
    channel.emission[i * channel.n + s] = letter ? keys[typed[i] - 'a'] : 0.0;
  }
}

// Sizes every array once and fills the tables; requires a word and a typed
// string of at least one character each.
Channel channelOf(const ModelParameters& parameters, const char* word, const char* typed,
                  TableFlavour flavour) {
  Channel channel;
  channel.n = static_cast<int>(std::strlen(word));
  channel.length = static_cast<int>(std::strlen(typed));
  int n = channel.n;
  channel.initial.resize(n);
  channel.transition.resize(n * (n + 1));
  channel.emission.resize(channel.length * n);
  channel.scratch.resize(std::max(n + 1, 26));
  fillSpellingTables(parameters, channel, flavour);
  for (int s = 0; s < n; ++s) fillEmissionColumn(parameters, channel, typed, word[s], s, flavour);
  return channel;
}

// The weight of coming from state `from` into state `to`.
double transition(const Channel& channel, int from, int to) {
  return channel.transition[from * (channel.n + 1) + to];
}

double emission(const Channel& channel, int i, int s) {
  return channel.emission[i * channel.n + s];
}

// The chain's answer for a word or a typed string without characters.
double probabilityWhenEmpty(const char* word, const char* typed) {
  return (word[0] == '\0' && typed[0] == '\0') ? 1.0 : 0.0;
}

double forwardPass(const Channel& channel) {
  int n = channel.n;
  std::vector<double> alpha(n);
  std::vector<double> next(n);
  for (int s = 0; s < n; ++s) alpha[s] = channel.initial[s] * emission(channel, 0, s);
  for (int i = 1; i < channel.length; ++i) {
    for (int to = 0; to < n; ++to) {
      double sum = 0.0;
      for (int from = 0; from < n; ++from) sum += alpha[from] * transition(channel, from, to);
      next[to] = sum * emission(channel, i, to);
    }
    alpha.swap(next);
  }
  double probability = 0.0;
  for (int s = 0; s < n; ++s) probability += alpha[s] * transition(channel, s, n);
  return probability;
}

// Paths that multiply the same factors in other orders are equally likely,
// yet their products can differ in the last bits; values closer than this
// ratio count as equal.
const double tieRatio = 1.0 + 1e-9;

// The earliest state s that maximises delta[s] * transition(s, to).
int bestPredecessor(const Channel& channel, const std::vector<double>& delta, int to) {
  int best = 0;
  double bestValue = delta[0] * transition(channel, 0, to);
  for (int from = 1; from < channel.n; ++from) {
    double value = delta[from] * transition(channel, from, to);
    if (value > bestValue * tieRatio) {
      best = from;
      bestValue = value;
    }
  }
  return best;
}

// Follows the predecessors back from the last state; back holds one row of n
// per typed character after the first.
std::vector<int> pathBack(const Channel& channel, const std::vector<int>& back, int last) {
  std::vector<int> states(channel.length);
  states[channel.length - 1] = last;
  for (int i = channel.length - 1; i > 0; --i) {
    states[i - 1] = back[(i - 1) * channel.n + states[i]];
  }
  return states;
}

StatePath viterbiPass(const Channel& channel) {
  int n = channel.n;
  std::vector<double> delta(n);
  std::vector<double> next(n);
  std::vector<int> back((channel.length - 1) * n);
  for (int s = 0; s < n; ++s) delta[s] = channel.initial[s] * emission(channel, 0, s);
  for (int i = 1; i < channel.length; ++i) {
    for (int to = 0; to < n; ++to) {
      int from = bestPredecessor(channel, delta, to);
      back[(i - 1) * n + to] = from;
      next[to] = delta[from] * transition(channel, from, to) * emission(channel, i, to);
    }
    delta.swap(next);
  }
  int last = bestPredecessor(channel, delta, n);
  double probability = delta[last] * transition(channel, last, n);
  StatePath path = {probability, std::log(probability), {}};
  if (path.probability > 0.0) path.states = pathBack(channel, back, last);
  return path;
}

StatePath emptyPath(const char* word, const char* typed) {
  double probability = probabilityWhenEmpty(word, typed);
  return {probability, std::log(probability), {}};
}

}  // namespace

double probabilityOfTyping(const ModelParameters& parameters, const char* word, const char* typed,
                           TableFlavour flavour) {
  if (word[0] == '\0' || typed[0] == '\0') return probabilityWhenEmpty(word, typed);
  return forwardPass(channelOf(parameters, word, typed, flavour));
}

StatePath mostLikelyStates(const ModelParameters& parameters, const char* word, const char* typed,
                           TableFlavour flavour) {
  if (word[0] == '\0' || typed[0] == '\0') return emptyPath(word, typed);
  return viterbiPass(channelOf(parameters, word, typed, flavour));
}

namespace {

// Columns whose largest entry falls below this are scaled up by a power of
// two, which is exact: the scaled passes multiply the same numbers as the
// plain ones while these stay normal.
const double smallColumn = 0x1p-256;

// A column of n doubles on the stack for short words, on the heap beyond.
class Column {
 public:
  explicit Column(int n) : heap_(n > kStackSize ? n : 0) {
    data_ = n > kStackSize ? heap_.data() : stack_;
  }
  Column(const Column&) = delete;
  Column& operator=(const Column&) = delete;
  double* data() { return data_; }

 private:
  static const int kStackSize = 64;
  double stack_[kStackSize];
  std::vector<double> heap_;
  double* data_;
};

// Scales the n entries of `column` by an exact power of two when `size`
// (their sum or largest entry) is small, adding the exponent taken away to
// *exponent.
void rescaleIfSmall(double* column, int n, double size, long* exponent) {
  if (!(size < smallColumn) || size <= 0.0) return;
  int e;
  std::frexp(size, &e);
  for (int s = 0; s < n; ++s) column[s] = std::ldexp(column[s], -e);
  *exponent += e;
}

double logOf(double value, long exponent) {
  return std::log(value) + static_cast<double>(exponent) * std::log(2.0);
}

double logWhenEmpty(const PreparedWord& prepared, std::string_view typed) {
  return (prepared.n == 0 && typed.empty()) ? 0.0 : -std::numeric_limits<double>::infinity();
}

const double* emissionRow(const PreparedWord& prepared, char c) {
  return &prepared.emission[typedCode(c) * prepared.n];
}

// The earliest state from 0 to `to` that maximises delta[from] into `to`.
int bestPrepared(const PreparedWord& prepared, const double* delta, int to) {
  const double* into = &prepared.into[to * prepared.n];
  int last = std::min(to, prepared.n - 1);
  int best = 0;
  double bestValue = delta[0] * into[0];
  for (int from = 1; from <= last; ++from) {
    double value = delta[from] * into[from];
    if (value > bestValue * tieRatio) {
      best = from;
      bestValue = value;
    }
  }
  return best;
}

// Three columns of a pass that looks two typed characters back (a swap
// types two): the one before last, the last, and the next, each with the
// power of two that its stored entries are scaled by (real = stored x
// 2^exponent).
struct SwapColumns {
  explicit SwapColumns(int n)
      : space(3 * n), older(space.data()), last(older + n), next(last + n) {}
  std::vector<double> space;
  double* older;
  double* last;
  double* next;
  long olderExponent = 0;
  long lastExponent = 0;
  // Moves next into last and last into older.
  void advance() {
    std::swap(older, last);
    std::swap(last, next);
    olderExponent = lastExponent;
  }
};

// The weight of reaching the swap into j (landing on j + 1) at typed
// character i >= 1 before its two keys, in the last column's scale: from the
// start when i is 1, otherwise summed (or, with `best`, maximised, setting
// *from) over the column before last.
double swapInto(const PreparedWord& prepared, const SwapColumns& columns, int i, int j, bool best,
                int* from) {
  int n = prepared.n;
  if (i == 1) {
    *from = -1;
    return std::ldexp(prepared.initialSwap[j], static_cast<int>(-columns.lastExponent));
  }
  const double* into = &prepared.intoSwap[j * n];
  double value = 0.0;
  *from = 0;
  for (int s = 0; s <= j; ++s) {
    double term = columns.older[s] * into[s];
    if (!best) {
      value += term;
    } else if (s == 0 || term > value * tieRatio) {
      value = term;
      *from = s;
    }
  }
  return std::ldexp(value, static_cast<int>(columns.olderExponent - columns.lastExponent));
}

// logProbabilityOfTyping for a word whose moves may swap.
double logProbabilityWithSwaps(const PreparedWord& prepared, std::string_view typed) {
  int n = prepared.n;
  int length = static_cast<int>(typed.size());
  SwapColumns columns(n);
  const double* emission = emissionRow(prepared, typed[0]);
  for (int s = 0; s < n; ++s) columns.last[s] = prepared.initial[s] * emission[s];
  for (int i = 1; i < length; ++i) {
    const double* before = emission;
    emission = emissionRow(prepared, typed[i]);
    double total = 0.0;
    for (int to = 0; to < n; ++to) {
      const double* into = &prepared.into[to * n];
      double sum = 0.0;
      for (int from = 0; from <= to; ++from) sum += columns.last[from] * into[from];
      columns.next[to] = sum * emission[to];
      if (to > 0) {  // typed[i - 1] from letter `to`, typed[i] from letter to - 1
        int from;
        columns.next[to] +=
            swapInto(prepared, columns, i, to - 1, false, &from) * before[to] * emission[to - 1];
      }
      total += columns.next[to];
    }
    columns.advance();
    rescaleIfSmall(columns.last, n, total, &columns.lastExponent);
  }
  const double* intoFinal = &prepared.into[n * n];
  double probability = 0.0;
  for (int s = 0; s < n; ++s) probability += columns.last[s] * intoFinal[s];
  return logOf(probability, columns.lastExponent);
}

// Follows the back pointers of mostLikelyWithSwaps from the state `last`
// landed on after the last character: back[i * n + to] is the state before
// a plain move into `to` at character i, or n + that state for a swap that
// ended at i, or 2n for a swap from the start.
std::vector<int> swapPathBack(const std::vector<int>& back, int n, int length, int last) {
  std::vector<int> states(length);
  int state = last;
  for (int i = length - 1; i >= 0;) {
    int code = i > 0 ? back[i * n + state] : -1;
    if (code < n) {
      states[i] = state;
      state = code;
      i -= 1;
      continue;
    }
    states[i] = state - 1;  // letter `state` typed first, then the one before
    states[i - 1] = state;
    state = code - n;
    i -= 2;
  }
  return states;
}

// mostLikelyStates for a word whose moves may swap: at each state the
// plain moves come first, from the earliest state, then the swap.
StatePath mostLikelyWithSwaps(const PreparedWord& prepared, std::string_view typed) {
  int n = prepared.n;
  int length = static_cast<int>(typed.size());
  SwapColumns columns(n);
  std::vector<int> back(length * n, 0);
  const double* emission = emissionRow(prepared, typed[0]);
  for (int s = 0; s < n; ++s) columns.last[s] = prepared.initial[s] * emission[s];
  for (int i = 1; i < length; ++i) {
    const double* before = emission;
    emission = emissionRow(prepared, typed[i]);
    double largest = 0.0;
    for (int to = 0; to < n; ++to) {
      int from = bestPrepared(prepared, columns.last, to);
      back[i * n + to] = from;
      double value = columns.last[from] * prepared.into[to * n + from] * emission[to];
      if (to > 0) {
        double swapped =
            swapInto(prepared, columns, i, to - 1, true, &from) * before[to] * emission[to - 1];
        if (swapped > value * tieRatio) {
          value = swapped;
          back[i * n + to] = from < 0 ? 2 * n : n + from;
        }
      }
      columns.next[to] = value;
      largest = std::max(largest, value);
    }
    columns.advance();
    rescaleIfSmall(columns.last, n, largest, &columns.lastExponent);
  }
  int last = bestPrepared(prepared, columns.last, n);
  double scaled = columns.last[last] * prepared.into[n * n + last];
  double logProbability = logOf(scaled, columns.lastExponent);
  StatePath path = {std::ldexp(scaled, static_cast<int>(std::max(-100000L, columns.lastExponent))),
                    logProbability,
                    {}};
  if (logProbability > -std::numeric_limits<double>::infinity())
    path.states = swapPathBack(back, n, length, last);
  return path;
}

}  // namespace

double logProbabilityOfTyping(const PreparedWord& prepared, std::string_view typed) {
  int n = prepared.n;
  if (n == 0 || typed.empty()) return logWhenEmpty(prepared, typed);
  if (prepared.swaps) return logProbabilityWithSwaps(prepared, typed);
  Column alphaColumn(n), nextColumn(n);
  double* alpha = alphaColumn.data();
  double* next = nextColumn.data();
  long exponent = 0;
  const double* emission = emissionRow(prepared, typed[0]);
  for (int s = 0; s < n; ++s) alpha[s] = prepared.initial[s] * emission[s];
  for (std::size_t i = 1; i < typed.size(); ++i) {
    emission = emissionRow(prepared, typed[i]);
    double total = 0.0;
    for (int to = 0; to < n; ++to) {
      const double* into = &prepared.into[to * n];
      double sum = 0.0;
      for (int from = 0; from <= to; ++from) sum += alpha[from] * into[from];
      next[to] = sum * emission[to];
      total += next[to];
    }
    std::swap(alpha, next);
    rescaleIfSmall(alpha, n, total, &exponent);
  }
  const double* intoFinal = &prepared.into[n * n];
  double probability = 0.0;
  for (int s = 0; s < n; ++s) probability += alpha[s] * intoFinal[s];
  return logOf(probability, exponent);
}

double logProbabilityOfTyping(const TypistParameters& parameters, const char* word,
                              const char* typed, TableFlavour flavour) {
  ChannelTables tables;
  startChannelTables(parameters, flavour, &tables);
  PreparedWord prepared;
  prepareWord(tables, word, &prepared);
  return logProbabilityOfTyping(prepared, typed);
}

StatePath mostLikelyStates(const PreparedWord& prepared, std::string_view typed) {
  int n = prepared.n;
  int length = static_cast<int>(typed.size());
  if (n == 0 || length == 0) {
    double logProbability = logWhenEmpty(prepared, typed);
    return {std::exp(logProbability), logProbability, {}};
  }
  if (prepared.swaps) return mostLikelyWithSwaps(prepared, typed);
  Column deltaColumn(n), nextColumn(n);
  double* delta = deltaColumn.data();
  double* next = nextColumn.data();
  std::vector<int> back((length - 1) * n);
  long exponent = 0;
  const double* emission = emissionRow(prepared, typed[0]);
  for (int s = 0; s < n; ++s) delta[s] = prepared.initial[s] * emission[s];
  for (int i = 1; i < length; ++i) {
    emission = emissionRow(prepared, typed[i]);
    double largest = 0.0;
    for (int to = 0; to < n; ++to) {
      int from = bestPrepared(prepared, delta, to);
      back[(i - 1) * n + to] = from;
      next[to] = delta[from] * prepared.into[to * n + from] * emission[to];
      largest = std::max(largest, next[to]);
    }
    std::swap(delta, next);
    rescaleIfSmall(delta, n, largest, &exponent);
  }
  int last = bestPrepared(prepared, delta, n);
  double scaled = delta[last] * prepared.into[n * n + last];
  double logProbability = logOf(scaled, exponent);
  StatePath path = {std::ldexp(scaled, static_cast<int>(std::max(-100000L, exponent))),
                    logProbability, {}};
  if (!(logProbability > -std::numeric_limits<double>::infinity())) return path;
  path.states.assign(length, 0);
  path.states[length - 1] = last;
  for (int i = length - 1; i > 0; --i) path.states[i - 1] = back[(i - 1) * n + path.states[i]];
  return path;
}

StatePath mostLikelyStates(const TypistParameters& parameters, const char* word, const char* typed,
                           TableFlavour flavour) {
  ChannelTables tables;
  startChannelTables(parameters, flavour, &tables);
  PreparedWord prepared;
  prepareWord(tables, word, &prepared);
  return mostLikelyStates(prepared, typed);
}

namespace {

// A word's own typing read against its tables: the chance that state s types
// the word's letter i, and that it types any other key.
struct OwnTyping {
  const PreparedWord& word;
  const char* letters;

  double hit(int i, int s) const { return word.emission[typedCode(letters[i]) * word.n + s]; }
  double miss(int i, int s) const {
    double sum = 0.0;
    for (int code = 0; code < 26; ++code) {
      if (code != typedCode(letters[i])) sum += word.emission[code * word.n + s];
    }
    return sum;
  }
};

// Adds to *other the moves of weight `move` into letter state t that type
// key i, when that departs from the word, and to `into` (the chances of
// having typed i + 1 letters of it) those that do not.
void addPlainMove(const OwnTyping& own, int i, int t, double move, double* other,
                  double* into) {
  if (i == own.word.n) {
    *other += move;
    return;
  }
  *other += move * own.miss(i, t);
  into[t] += move * own.hit(i, t);
}

// The same for a swap into j: keys i and i + 1 from states j + 1 and j,
// landing on j + 1 with i + 2 letters typed (`into`).
void addSwapMove(const OwnTyping& own, int i, int j, double move, double* other, double* into) {
  if (i + 1 >= own.word.n) {
    *other += move;
    return;
  }
  double first = own.hit(i, j + 1);
  *other += move * (own.miss(i, j + 1) + first * own.miss(i + 1, j));
  into[j + 1] += move * first * own.hit(i + 1, j);
}

}  // namespace

double probabilityOfOtherTyping(const PreparedWord& prepared, const char* word) {
  int n = prepared.n;
  OwnTyping own{prepared, word};
  // typedSoFar[i * n + s]: the chance of having typed the word's first i
  // letters and standing on letter state s.
  std::vector<double> typedSoFar((n + 1) * n, 0.0);
  double other = 0.0;
  for (int t = 0; t < n; ++t) addPlainMove(own, 0, t, prepared.initial[t], &other, &typedSoFar[n]);
  for (int j = 0; prepared.swaps && j + 1 < n; ++j) {
    addSwapMove(own, 0, j, prepared.initialSwap[j], &other, &typedSoFar[2 * n]);
  }
  for (int i = 1; i <= n; ++i) {
    for (int s = 0; s < n; ++s) {
      double chance = typedSoFar[i * n + s];
      if (chance == 0.0) continue;
      if (i < n) other += chance * prepared.into[n * n + s];
      double* next = i < n ? &typedSoFar[(i + 1) * n] : nullptr;
      for (int t = s; t < n; ++t) {
        addPlainMove(own, i, t, chance * prepared.into[t * n + s], &other, next);
      }
      double* afterNext = i + 1 < n ? &typedSoFar[(i + 2) * n] : nullptr;
      for (int j = s; prepared.swaps && j + 1 < n; ++j) {
        addSwapMove(own, i, j, chance * prepared.intoSwap[j * n + s], &other, afterNext);
      }
    }
  }
  return other;
}
