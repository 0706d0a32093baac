// Tests of the keyboard layouts: the built-in QWERTY and the keyboard table
// on a layout.
#include "models/keyboard_layout.h"

#include <cmath>
#include <string>

#include "gtest/gtest.h"
#include "models/keyboard_model.h"
#include "models/parameters.h"
#include "testing/same_bits.h"

namespace typosim {

namespace {

int key(char letter) { return letter - 'a'; }

// P_miss is set along with P_hit, since the tables add up to P_hit + P_miss and the tests expect a
// total of 1.
ModelParameters keyboardParameters(double P_hit, double deg_kb) {
  ModelParameters parameters = defaultModelParameters;
  parameters.P_hit = P_hit;
  parameters.P_miss = 1.0 - P_hit;
  parameters.deg_kb = deg_kb;
  return parameters;
}

TEST(KeyboardLayoutTest, QwertyCentresAndDistances) {
  const KeyboardLayout& qwerty = usQwertyLayout();
  struct {
    char letter;
    double x, y;
  } centres[] = {{'q', 0, 0},    {'p', 9, 0},    {'a', 0.25, 1},
                 {'l', 8.25, 1}, {'z', 0.75, 2}, {'m', 6.75, 2}};
  // The coordinates are multiples of a quarter, which doubles hold exactly, so plain equality is
  // right here.
  for (const auto& c : centres) {
    SCOPED_TRACE(c.letter);
    EXPECT_EQ(qwerty.centre[key(c.letter)].x, c.x);
    EXPECT_EQ(qwerty.centre[key(c.letter)].y, c.y);
  }
  struct {
    char from, to;
    double distance;
  } distances[] = {{'q', 'w', 1.0},
                   {'a', 'q', std::sqrt(0.25 * 0.25 + 1.0)},
                   {'a', 'w', std::sqrt(0.75 * 0.75 + 1.0)},
                   {'z', 'a', std::sqrt(0.5 * 0.5 + 1.0)},
                   {'q', 'p', 9.0},
                   {'q', 'm', std::sqrt(6.75 * 6.75 + 4.0)},
                   {'g', 'g', 0.0}};
  for (const auto& d : distances) {
    SCOPED_TRACE(std::string(1, d.from) + d.to);
    EXPECT_DOUBLE_EQ(keyDistance(qwerty, key(d.from), key(d.to)), d.distance);
    // Swapping the keys only flips the signs of dx and dy, and squaring drops them, so both
    // directions must agree to the last bit.
    EXPECT_TRUE(sameBits(keyDistance(qwerty, key(d.from), key(d.to)),
                         keyDistance(qwerty, key(d.to), key(d.from))));
  }
}

// The miss share of every other key computed the plain way, deg_kb^-d over
// the sum of the 25 weights, for comparison with the table.
double plainMissShare(const KeyboardLayout& layout, double deg_kb, int wanted, int typed) {
  double normaliser = 0.0;
  for (int p = 0; p < 26; ++p) {
    if (p != wanted) normaliser += std::pow(deg_kb, -keyDistance(layout, wanted, p));
  }
  return std::pow(deg_kb, -keyDistance(layout, wanted, typed)) / normaliser;
}

TEST(KeyboardLayoutTest, EveryTableIsADistributionWithPHitOnTheWantedKey) {
  // The ends matter: P_hit 1 leaves P_miss 0, so every missed key has to be exactly 0, as the
  // tolerance below is then 0 too. Of the degrees, 0.5 favours far keys, 1 treats all misses alike
  // and the others favour near keys.
  const double hits[] = {0.0, 0.3, 0.6, 0.95, 1.0};
  const double degrees[] = {0.5, 1.0, 2.0, 3.7};
  for (double P_hit : hits) {
    for (double deg_kb : degrees) {
      ModelParameters parameters = keyboardParameters(P_hit, deg_kb);
      for (char state = 'a'; state <= 'z'; ++state) {
        SCOPED_TRACE(testing::Message()
                     << "P_hit " << P_hit << " deg_kb " << deg_kb << " " << state);
        double table[26];
        buildLayoutKeyboardPrTable(parameters, usQwertyLayout(), state, table);
        double sum = 0.0;
        for (int p = 0; p < 26; ++p) {
          sum += table[p];
          if (p == key(state)) continue;
          double expected =
              plainMissShare(usQwertyLayout(), deg_kb, key(state), p) * parameters.P_miss;
          // The tolerance is relative because the table scales its weights by the heaviest and the
          // plain way does not, so the two round differently.
          EXPECT_NEAR(table[p], expected, 1e-13 * expected);
        }
        EXPECT_EQ(table[key(state)], P_hit);
        EXPECT_NEAR(sum, 1.0, 1e-14);
      }
    }
  }
}

TEST(KeyboardLayoutTest, ExtremeDegreesStayFiniteAndNormalised) {
  // Plain powers overflow or underflow here (1e300^-1, 1e-300^-9); the
  // table stays a distribution and its limit: all misses on the nearest keys
  // for a huge deg_kb, on the farthest for a tiny one.
  double table[26];
  buildLayoutKeyboardPrTable(keyboardParameters(0.6, 1e300), usQwertyLayout(), 'g', table);
  // 'f' and 'h' are the nearest keys to 'g', at distance 1, and share the 0.4 of misses. 't' is
  // next, at about 1.03, with a weight near 1e-9, which is why the tolerance is 1e-8.
  EXPECT_NEAR(table[key('f')], 0.2, 1e-8);
  EXPECT_TRUE(sameBits(table[key('f')], table[key('h')]));
  // 'p' lies almost 4 key widths beyond the nearest key, so its weight underflows to 0.
  EXPECT_EQ(table[key('p')], 0.0);
  buildLayoutKeyboardPrTable(keyboardParameters(0.6, 1e-300), usQwertyLayout(), 'p', table);
  EXPECT_NEAR(table[key('q')], 0.4, 1e-15);  // the farthest key from p
  EXPECT_EQ(table[key('o')], 0.0);
  for (double P_hit : {0.6, 0.0}) {
    for (double deg_kb : {1e300, 1e-300, 1e-30}) {
      buildLayoutKeyboardPrTable(keyboardParameters(P_hit, deg_kb), usQwertyLayout(), 'k', table);
      double sum = 0.0;
      // An infinite or NaN entry counts as 1e9, which pushes the sum far from 1 and fails the
      // check.
      for (double entry : table) sum += std::isfinite(entry) ? entry : 1e9;
      EXPECT_NEAR(sum, 1.0, 1e-14) << P_hit << " " << deg_kb;
    }
  }
}

TEST(KeyboardLayoutTest, KeysAtEqualDistancesWeighTheSame) {
  ModelParameters parameters = keyboardParameters(0.6, 2.5);
  struct {
    // Each pair sits one key width to either side of the wanted key in the same row. Those
    // distances are exactly 1, so the entries can be compared bit for bit.
    char wanted, left, right;
  } pairs[] = {{'f', 'd', 'g'}, {'s', 'a', 'd'}, {'y', 't', 'u'}, {'b', 'v', 'n'}, {'k', 'j', 'l'}};
  for (const auto& pair : pairs) {
    SCOPED_TRACE(pair.wanted);
    double table[26];
    buildLayoutKeyboardPrTable(parameters, usQwertyLayout(), pair.wanted, table);
    EXPECT_TRUE(sameBits(table[key(pair.left)], table[key(pair.right)]));
    // With deg_kb above 1 the nearer key weighs more, and 'p' is more than one key width from
    // every wanted key listed.
    EXPECT_GT(table[key(pair.left)], table[key('p')]);
  }
  double table[26];
  buildLayoutKeyboardPrTable(keyboardParameters(0.6, 1.0), usQwertyLayout(), 'a', table);
  // A deg_kb of 1 makes every weight 1, so each miss gets 0.4 / 25 = 0.016. The loop starts at 1
  // because entry 0 is the wanted 'a'.
  for (int p = 1; p < 26; ++p) EXPECT_NEAR(table[p], 0.4 / 25, 1e-16) << static_cast<char>('a' + p);
}

TEST(KeyboardLayoutTest, StatesWithoutAKeyAreTypedOnTheRing) {
  ModelParameters parameters = keyboardParameters(0.7, 2.0);
  // '`' and '{' are the codes just outside 'a' to 'z', and the last state is a negative char.
  // Capitals count as outside too, since lowering them is left to the caller.
  const char states[] = {',', '_', '{', '`', 'A', 'Z', ' ', '\0', static_cast<char>(-61)};
  for (char state : states) {
    SCOPED_TRACE(static_cast<int>(state));
    double onLayout[26];
    double onRing[26];
    buildLayoutKeyboardPrTable(parameters, usQwertyLayout(), state, onLayout);
    // The layout path fills these tables with buildFiniteKeyboardPrTable. At deg_kb 2 the ring's
    // plain weights are all normal numbers, so that builder keeps them and must match this one bit
    // for bit.
    buildKeyboardPrTable(parameters, state, onRing);
    for (int p = 0; p < 26; ++p) EXPECT_TRUE(sameBits(onLayout[p], onRing[p])) << p;
  }
}

}  // namespace

}  // namespace typosim
