// The keyboard model on a one-dimensional circular keyboard.
#include "models/keyboard_model.h"

#include <cstdlib>
#include <iostream>

#include "app/number_format.h"
#include "models/integer_power.h"
#include "models/parameters.h"
#include "models/probability_table.h"
#include "models/sampler.h"

namespace {

// |x - y| folded onto the ring of 26 keys; codes more than 26 apart give a
// negative distance, codes exactly 26 apart give 0.
int circularDistance(int x, int y) {
  int d = std::abs(x - y);
  if (d > 13) d = 26 - d;
  return d;
}

double keyWeight(int d) { return integerPower(modelParameters.deg_kb, -d); }

// The total weight of the 25 keys other than the wanted one, over the
// distances 1, 2, ..., 13, 12, ..., 1 in that order.
double keyboardNormaliser() {
  double sum = 0.0;
  for (int i = 1; i <= 25; ++i) sum = sum + keyWeight(i <= 13 ? i : 26 - i);
  return sum;
}

double keyProbability(int d, double normaliser) {
  if (d == 0) return modelParameters.P_hit;
  return (keyWeight(d) / normaliser) * modelParameters.P_miss;
}

// 'A' to 'Z' become 'a' to 'z'; every other code stays as it is.
char lowerCaseLetter(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

}  // namespace

double prCharGivenState(char c, char state) {
  int d = circularDistance(state, c);
  if (d == 0) return modelParameters.P_hit;
  return keyProbability(d, keyboardNormaliser());
}

void getKeyboardPrTable(char state, double prTable[26]) {
  static const char asciiTable[27] = "abcdefghijklmnopqrstuvwxyz";
  state = lowerCaseLetter(state);
  if (state < 'a' || state > 'z') {
    std::cout << "The simulated 1D keyboard only supports the English alphbet" << std::endl;
  }
  double normaliser = keyboardNormaliser();
  for (int p = 0; p < 26; ++p) {
    prTable[p] = keyProbability(circularDistance(state, asciiTable[p]), normaliser);
  }
  double sum = sumOfPrTable(prTable, 26);
  if (isUnsoundSum(sum)) {
    std::cout << "[" << state << "]:Wrong:" << "Sum of all probabilities is not 1.0, but"
              << formatNumber(sum) << std::endl;
  }
}

char typeOneChar(char state) {
  double prTable[26];
  getKeyboardPrTable(state, prTable);
  return static_cast<char>('a' + sampleFromPrTable(prTable, 26));
}
