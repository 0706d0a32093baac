// The keyboard model on a one-dimensional circular keyboard.
#include "models/keyboard_model.h"

#include <cmath>
#include <cstdlib>

#include "models/alphabet.h"
#include "models/integer_power.h"

namespace typosim {

int circularDistance(int x, int y) {
  int d = std::abs(x - y);
  if (d > 13) d = 26 - d;
  return d;
}

namespace {

// The weights of the ring distances 1 to 13 under one deg_kb, each
// deg_kb^(reference - d), and the total weight of the 25 keys other than the
// wanted one, summed over the distances 1, 2, ..., 13, 12, ..., 1 in that
// order. Reference 0 gives the model's plain powers deg_kb^-d.
struct RingWeights {
  double deg_kb;
  int reference;
  double weight[14];
  double normaliser;
};

double keyWeight(const RingWeights& ring, int d) {
  return integerPower(ring.deg_kb, ring.reference - d);
}

RingWeights ringWeights(double deg_kb, int reference) {
  RingWeights ring;
  ring.deg_kb = deg_kb;
  ring.reference = reference;
  for (int d = 1; d <= 13; ++d) ring.weight[d] = keyWeight(ring, d);
  ring.normaliser = 0.0;
  for (int i = 1; i <= 25; ++i)
    ring.normaliser = ring.normaliser + ring.weight[i <= 13 ? i : 26 - i];
  return ring;
}

// The plain weights where every one of them and their total are normal
// numbers; otherwise the weights relative to the heaviest, at distance 1
// when deg_kb >= 1 and 13 below, so that none overflows and the total is at
// least 1.
RingWeights finiteRingWeights(double deg_kb) {
  RingWeights ring = ringWeights(deg_kb, 0);
  bool normal = std::isnormal(ring.normaliser);
  for (int d = 1; d <= 13; ++d) normal = normal && isNormalPower(ring.weight[d]);
  return normal ? ring : ringWeights(deg_kb, deg_kb >= 1.0 ? 1 : 13);
}

// The probability of the key at distance d: the model's one rule. A
// non-letter state can give a negative distance, whose weight grows with it.
double keyProbability(const ModelParameters& parameters, int d, const RingWeights& ring) {
  if (d == 0) return parameters.P_hit;
  double weight = (d > 0 && d <= 13) ? ring.weight[d] : keyWeight(ring, d);
  return (weight / ring.normaliser) * parameters.P_miss;
}

void fillKeyboardPrTable(const ModelParameters& parameters, char state, const RingWeights& ring,
                         double prTable[26]) {
  for (int p = 0; p < alphabetSize; ++p) {
    prTable[p] = keyProbability(parameters, circularDistance(state, alphabet[p]), ring);
  }
}

}  // namespace

void buildKeyboardPrTable(const ModelParameters& parameters, char state, double prTable[26]) {
  fillKeyboardPrTable(parameters, state, ringWeights(parameters.deg_kb, 0), prTable);
}

void buildFiniteKeyboardPrTable(const ModelParameters& parameters, char state, double prTable[26]) {
  fillKeyboardPrTable(parameters, state, finiteRingWeights(parameters.deg_kb), prTable);
}

char lowerCaseLetter(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

}  // namespace typosim
