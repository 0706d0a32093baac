// The forward and Viterbi passes of the typing model over a typed string.
#include "models/typing_probability.h"

#include <algorithm>
#include <cstring>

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

void fillSpellingTables(Channel& channel, TableFlavour flavour) {
  int n = channel.n;
  getInitialPrTable(channel.scratch.data(), n);
  takeTable(channel, n, flavour, channel.initial.data());
  for (int s = 0; s < n; ++s) {
    getTransitionPrTable(channel.scratch.data(), n + 1, s);
    takeTable(channel, n + 1, flavour, &channel.transition[s * (n + 1)]);
  }
}

// Column s of the emission rows: the chance of each typed character when the
// character `wanted` is being typed.
void fillEmissionColumn(Channel& channel, const char* typed, char wanted, int s,
                        TableFlavour flavour) {
  fillKeyboardPrTable(lowerCaseLetter(wanted), channel.scratch.data());
  double keys[26];
  takeTable(channel, 26, flavour, keys);
  for (int i = 0; i < channel.length; ++i) {
    bool letter = typed[i] >= 'a' && typed[i] <= 'z';
    channel.emission[i * channel.n + s] = letter ? keys[typed[i] - 'a'] : 0.0;
  }
}

// Sizes every array once and fills the tables; requires a word and a typed
// string of at least one character each.
Channel channelOf(const char* word, const char* typed, TableFlavour flavour) {
  Channel channel;
  channel.n = static_cast<int>(std::strlen(word));
  channel.length = static_cast<int>(std::strlen(typed));
  int n = channel.n;
  channel.initial.resize(n);
  channel.transition.resize(n * (n + 1));
  channel.emission.resize(channel.length * n);
  channel.scratch.resize(std::max(n + 1, 26));
  fillSpellingTables(channel, flavour);
  for (int s = 0; s < n; ++s) fillEmissionColumn(channel, typed, word[s], s, flavour);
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
  StatePath path = {delta[last] * transition(channel, last, n), {}};
  if (path.probability > 0.0) path.states = pathBack(channel, back, last);
  return path;
}

}  // namespace

double probabilityOfTyping(const char* word, const char* typed, TableFlavour flavour) {
  if (word[0] == '\0' || typed[0] == '\0') return probabilityWhenEmpty(word, typed);
  return forwardPass(channelOf(word, typed, flavour));
}

StatePath mostLikelyStates(const char* word, const char* typed, TableFlavour flavour) {
  if (word[0] == '\0' || typed[0] == '\0') return {probabilityWhenEmpty(word, typed), {}};
  return viterbiPass(channelOf(word, typed, flavour));
}
