// The probability of a typed string and its most likely path, by the trellis
// of the word's trellis tables.
#include "models/typing_probability.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "models/trellis.h"

namespace typosim {

namespace {

double logWhenEmpty(const TrellisTables& prepared, std::string_view typed) {
  return (prepared.n == 0 && typed.empty()) ? 0.0 : -std::numeric_limits<double>::infinity();
}

// `word` prepared on the spot under `parameters` in `flavour`.
TrellisTables preparedOnTheSpot(const TypistParameters& parameters, std::string_view word,
                                TableFlavour flavour) {
  ChannelTables tables;
  startChannelTables(parameters, flavour, &tables);
  TrellisTables prepared;
  prepareWord(tables, word, &prepared);
  return prepared;
}

// Whether the plain move that lands on `to` with `weight`, from `from`
// (-1: the start), counts as dropping the double to - 1.
bool dropsMoreThanSkips(const TrellisTables& word, int from, int to, double weight) {
  double dropped = undoubleMoveWeight(word, from, to);
  return dropped > 0.0 && dropped > weight - dropped;
}

// StatePath::dropped of `states` on `word`: the plain moves along it (not
// those into or out of the middle of a swap, which shows as a step back
// between two letter states; an inserted key is a stay, not a move) that
// count as dropping a double.
std::vector<StatePath::DroppedDouble> droppedDoubles(const TrellisTables& word,
                                                     const std::vector<int>& states) {
  std::vector<StatePath::DroppedDouble> dropped;
  int length = static_cast<int>(states.size());
  if (!word.undoubles || length == 0) return dropped;
  auto stepBack = [&](int i) {
    return !isInsertedKeyState(states[i]) && !isInsertedKeyState(states[i + 1]) &&
           states[i + 1] < states[i];
  };
  auto swapFirst = [&](int i) { return i + 1 < length && stepBack(i); };
  auto swapSecond = [&](int i) { return i > 0 && stepBack(i - 1); };
  int n = word.n;
  int from = -1;  // the state the typist stands on
  for (int i = 0; i <= length; ++i) {
    if (i < length && isInsertedKeyState(states[i])) continue;
    int to = i < length ? states[i] : n;
    bool plain = i == length || (!swapFirst(i) && !swapSecond(i));
    double weight = from < 0 ? (to < n ? word.initial[to] : 0.0) : word.into[to * n + from];
    if (plain && to > 0 && dropsMoreThanSkips(word, from, to, weight)) {
      dropped.push_back({i, to - 1});
    }
    if (i < length) from = swapSecond(i) ? states[i] + 1 : states[i];
  }
  return dropped;
}

}  // namespace

double probabilityOfTyping(const TypistParameters& parameters, const char* word, const char* typed,
                           TableFlavour flavour) {
  if (word[0] == '\0' || typed[0] == '\0') return (word[0] == '\0' && typed[0] == '\0') ? 1.0 : 0.0;
  TrellisTables prepared = preparedOnTheSpot(parameters, word, flavour);
  UnscaledColumns columns(prepared.n);
  return forwardTrellis(prepared, typed, columns);
}

double logProbabilityOfTyping(const TrellisTables& prepared, std::string_view typed) {
  if (prepared.n == 0 || typed.empty()) return logWhenEmpty(prepared, typed);
  PowerOfTwoColumns columns(prepared.n, prepared.swaps);
  return forwardTrellis(prepared, typed, columns);
}

double logProbabilityOfTyping(const TypistParameters& parameters, const char* word,
                              const char* typed, TableFlavour flavour) {
  return logProbabilityOfTyping(preparedOnTheSpot(parameters, word, flavour), typed);
}

StatePath mostLikelyStates(const TrellisTables& prepared, std::string_view typed) {
  if (prepared.n == 0 || typed.empty()) {
    double logProbability = logWhenEmpty(prepared, typed);
    return {std::exp(logProbability), logProbability, {}, {}};
  }
  BestPath best = bestTrellisPath(prepared, typed);
  double logProbability =
      std::log(best.scaled) + static_cast<double>(best.exponent) * std::log(2.0);
  std::vector<StatePath::DroppedDouble> dropped = droppedDoubles(prepared, best.states);
  return {std::ldexp(best.scaled, static_cast<int>(std::max(-100000L, best.exponent))),
          logProbability, std::move(best.states), std::move(dropped)};
}

StatePath mostLikelyStates(const TypistParameters& parameters, const char* word, const char* typed,
                           TableFlavour flavour) {
  return mostLikelyStates(preparedOnTheSpot(parameters, word, flavour), typed);
}

namespace {

// A word's own typing read against its tables: the chance that state s types
// the word's letter i, and that it types any other key.
struct OwnTyping {
  const TrellisTables& word;
  const char* letters;

  double hit(int i, int s) const { return word.emission[typedCode(letters[i]) * word.n + s]; }
  double miss(int i, int s) const { return otherKeys(word.emission, i, s); }
  // The same for a key inserted from s.
  double insertedHit(int i, int s) const {
    return word.insertion[typedCode(letters[i]) * word.n + s];
  }
  double insertedMiss(int i, int s) const { return otherKeys(word.insertion, i, s); }

  double otherKeys(const std::vector<double>& keys, int i, int s) const {
    double sum = 0.0;
    for (int code = 0; code < 26; ++code) {
      if (code != typedCode(letters[i])) sum += keys[code * word.n + s];
    }
    return sum;
  }
};

// The same for the stay of weight `stay` on s that types key i as an
// inserted key, adding to `into` (the chances of having typed i + 1
// letters) when it does not depart.
void addInsertedKey(const OwnTyping& own, int i, int s, double stay, double* other, double* into) {
  if (i == own.word.n) {
    *other += stay;
    return;
  }
  *other += stay * own.insertedMiss(i, s);
  into[s] += stay * own.insertedHit(i, s);
}

// Adds to *other the moves of weight `move` into letter state t that type
// key i, when that departs from the word, and to `into` (the chances of
// having typed i + 1 letters of it) those that do not.
void addPlainMove(const OwnTyping& own, int i, int t, double move, double* other, double* into) {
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

double probabilityOfOtherTyping(const TrellisTables& prepared, const char* word) {
  int n = prepared.n;
  OwnTyping own{prepared, word};
  // typedSoFar[i * n + s]: the chance of having typed the word's first i
  // letters and standing on letter state s.
  std::vector<double> typedSoFar((n + 1) * n, 0.0);
  double other = 0.0;
  for (int t = 0; t < n; ++t) addPlainMove(own, 0, t, prepared.initial[t], &other, &typedSoFar[n]);
  for (int j = 0; prepared.swaps && j + 1 < n; ++j) {
    addSwapMove(own, 0, j, swapMoveWeight(prepared, -1, j), &other, &typedSoFar[2 * n]);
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
      if (prepared.inserts) addInsertedKey(own, i, s, chance * prepared.stay[s], &other, next);
      double* afterNext = i + 1 < n ? &typedSoFar[(i + 2) * n] : nullptr;
      for (int j = s; prepared.swaps && j + 1 < n; ++j) {
        addSwapMove(own, i, j, chance * swapMoveWeight(prepared, s, j), &other, afterNext);
      }
    }
  }
  return other;
}

}  // namespace typosim
