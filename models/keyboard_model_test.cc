// Tests of the keyboard model: its probabilities by circular distance, its
// tables for letters and for other characters, and the key typosim draws
// from them with its warnings.
#include "models/keyboard_model.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>

#include "console/number_format.h"
#include "gtest/gtest.h"
#include "models/parameters.h"
#include "models/typist_draws.h"
#include "testing/captured_output.h"
#include "testing/collected_warnings.h"
#include "testing/model_reference.h"
#include "testing/same_bits.h"
#include "testing/seed_inversion.h"

namespace typosim {

namespace {

const char kNotALetter[] = "The simulated 1D keyboard only supports the English alphbet\n";

char letter(int p) { return static_cast<char>('a' + p); }

// The keyboard model under a record of the test's own, with the draws of
// typosim's typist and the warnings they give.
class KeyboardModelTest : public ::testing::Test {
 protected:
  KeyboardModelTest() { draws_.warnings = &warnings_; }

  // Fills `table` for `state`, lower-cased as typing does.
  void table(char state, double prTable[26]) {
    buildKeyboardPrTable(draws_.parameters, lowerCaseLetter(state), prTable);
  }
  // The character typed for `state` from the generator state `seed`, and in
  // *warned what that warned.
  char typeFrom(std::uint32_t seed, char state, std::string* warned = nullptr) {
    draws_.generator.state = seed;
    CollectedWarnings warnings;
    draws_.warnings = &warnings;
    char typed = typeOneChar(draws_, state);
    if (warned != nullptr) *warned = warnings.text();
    draws_.warnings = &warnings_;
    return typed;
  }
  // Checks every letter pair, in both cases of the wanted letter, against the
  // printed values by circular distance; building the table is silent.
  void expectValuesByDistance(const char* const byDistance[14]) {
    CapturedOutput output;
    for (int s = 0; s < 26; ++s) {
      SCOPED_TRACE(letter(s));
      double lower[26];
      double upper[26];
      table(letter(s), lower);
      table(static_cast<char>('A' + s), upper);
      for (int c = 0; c < 26; ++c) {
        SCOPED_TRACE(letter(c));
        EXPECT_EQ(formatNumber(lower[c]), byDistance[ringDistance(s, c)]);
        EXPECT_TRUE(sameBits(upper[c], lower[c]));
      }
    }
    EXPECT_EQ(output.text(), "");
  }

  ModelParameters& parameters() { return draws_.parameters; }
  CollectedWarnings warnings_;
  DrawState draws_;
};

TEST_F(KeyboardModelTest, DefaultValuesByDistance) {
  const char* const byDistance[14] = {"0.6",          "0.100018",    "0.0500092",   "0.0250046",
                                      "0.0125023",    "0.00625114",  "0.00312557",  "0.00156279",
                                      "0.000781393",  "0.000390697", "0.000195348", "9.76741e-005",
                                      "4.88371e-005", "2.44185e-005"};
  expectValuesByDistance(byDistance);
  const double normaliser = 2 - 3.0 / 8192;  // 16381 / 8192
  double fromA[26];
  table('a', fromA);
  for (int d = 1; d <= 13; ++d) {
    SCOPED_TRACE(d);
    EXPECT_EQ(fromA[d], (std::ldexp(1.0, -d) / normaliser) * 0.4);
  }
}

struct KeyboardVariant {
  double P_hit;
  double deg_kb;
  const char* byDistance[14];
};

TEST_F(KeyboardModelTest, ValuesByDistanceFollowTheParameters) {
  const KeyboardVariant variants[] = {
      {1.0, 2.0, {"1", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}},
      {0.0,
       2.0,
       {"0", "0.250046", "0.125023", "0.0625114", "0.0312557", "0.0156279", "0.00781393",
        "0.00390697", "0.00195348", "0.000976741", "0.000488371", "0.000244185", "0.000122093",
        "6.10463e-005"}},
      {0.6,
       1.0,
       {"0.6", "0.016", "0.016", "0.016", "0.016", "0.016", "0.016", "0.016", "0.016", "0.016",
        "0.016", "0.016", "0.016", "0.016"}},
      {0.6,
       0.5,
       {"0.6", "3.25574e-005", "6.51148e-005", "0.00013023", "0.000260459", "0.000520918",
        "0.00104184", "0.00208367", "0.00416734", "0.00833469", "0.0166694", "0.0333388",
        "0.0666775", "0.133355"}},
      {0.6,
       0.0,
       {"0.6", "nan", "nan", "nan", "nan", "nan", "nan", "nan", "nan", "nan", "nan", "nan", "nan",
        "nan"}},
  };
  for (const KeyboardVariant& v : variants) {
    SCOPED_TRACE(::testing::Message() << "P_hit " << v.P_hit << ", deg_kb " << v.deg_kb);
    setHit(parameters(), v.P_hit);
    parameters().deg_kb = v.deg_kb;
    expectValuesByDistance(v.byDistance);
  }
}

TEST_F(KeyboardModelTest, CertainHitGivesExactlyOneAndZeros) {
  setHit(parameters(), 1.0);
  double q[26];
  table('q', q);
  double sum = 0.0;
  for (int p = 0; p < 26; ++p) {
    EXPECT_EQ(q[p], p == 'q' - 'a' ? 1.0 : 0.0);
    sum += q[p];
  }
  EXPECT_EQ(sum, 1.0);
}

struct RawCodesCase {
  char c;
  char state;
  const char* value;
};

TEST_F(KeyboardModelTest, TablesOfRawCodesFoldTheirDistances) {
  const RawCodesCase cases[] = {
      {'a', '{', "0.6"},           // exactly 26 apart
      {'a', ',', "2.68485e+007"},  // 53 apart, folded to -27
      {'z', ',', "9.00885e+014"},
  };
  for (const RawCodesCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.c << " given " << c.state);
    double raw[26];
    buildKeyboardPrTable(parameters(), c.state, raw);
    EXPECT_EQ(formatNumber(raw[c.c - 'a']), c.value);
  }
}

struct NonLetterCase {
  char state;
  const char* sum;  // the sum the wrong-sum line shows, or nullptr for none
};

// Typing a non-letter warns so, then of its table's unsound sum, then the
// sampler's two lines about the same sum.
TEST_F(KeyboardModelTest, NonLettersWarnAndReportUnsoundSums) {
  const NonLetterCase cases[] = {
      {'`', nullptr},        {'{', nullptr},           {'_', "1.30005"},    {'|', "1.30005"},
      {'[', "13.2085"},      {'~', "3.62548"},         {'\x7f', "6.81356"}, {',', "1.80177e+015"},
      {'.', "4.50442e+014"}, {'\xC8', "2.28401e+045"},
  };
  for (const NonLetterCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    std::string expected = kNotALetter;
    if (c.sum != nullptr) {
      expected += std::string("[") + c.state + "]:Wrong:Sum of all probabilities is not 1.0, but" +
                  c.sum + "\n" + "Something is wrong with a random sampleing\n" +
                  "The sum of all probabilities in the table is " + c.sum + "\n";
    }
    std::string warned;
    typeFrom(1, c.state, &warned);
    EXPECT_EQ(warned, expected);
  }
}

TEST_F(KeyboardModelTest, GraveAccentAndBraceGiveTheTablesOfZAndA) {
  const char pairs[][2] = {{'`', 'z'}, {'{', 'a'}};
  for (const auto& pair : pairs) {
    SCOPED_TRACE(pair[0]);
    double odd[26];
    double letterTable[26];
    table(pair[0], odd);
    table(pair[1], letterTable);
    for (int p = 0; p < 26; ++p) EXPECT_TRUE(sameBits(odd[p], letterTable[p])) << letter(p);
  }
}

TEST_F(KeyboardModelTest, UnderscoreHitsYAndWeighsZByNegativeDistance) {
  double underscore[26];
  table('_', underscore);
  EXPECT_EQ(underscore['y' - 'a'], 0.6);
  EXPECT_EQ(formatNumber(underscore['z' - 'a']), "0.400073");
}

TEST_F(KeyboardModelTest, TypedCharacterIsAlwaysALowerCaseLetter) {
  for (std::uint32_t seed = 0; seed < 300; ++seed) {
    std::string warned;
    char typed = typeFrom(seed, 'A', &warned);
    EXPECT_TRUE(typed >= 'a' && typed <= 'z') << static_cast<int>(typed);
    EXPECT_EQ(warned, "");
  }
}

TEST_F(KeyboardModelTest, CertainHitTypesTheWantedLetter) {
  setHit(parameters(), 1.0);
  for (int k = 0; k <= 1000; ++k)
    EXPECT_EQ(typeFrom(seedForFirstDraw(k), 'Q'), 'q') << "draw " << k;
}

TEST_F(KeyboardModelTest, CommaIsTypedAsAWithBothReports) {
  const std::string expected = std::string(kNotALetter) +
                               "[,]:Wrong:Sum of all probabilities is not 1.0, but1.80177e+015\n"
                               "Something is wrong with a random sampleing\n"
                               "The sum of all probabilities in the table is 1.80177e+015\n";
  for (std::uint32_t seed = 0; seed < 50; ++seed) {
    std::string warned;
    EXPECT_EQ(typeFrom(seed, ',', &warned), 'a') << "seed " << seed;
    EXPECT_EQ(warned, expected);
  }
}

// The chance of the key at ring distance d (1 to 13) among the misses, from
// the logarithms of the weights in long double: an account independent of
// the builders'.
double missChance(double deg_kb, int d) {
  long double logDegree = std::log(static_cast<long double>(deg_kb));
  long double heaviest = deg_kb >= 1.0 ? -logDegree : -13 * logDegree;
  long double sum = 0.0L;
  for (int i = 1; i <= 25; ++i) sum += std::exp(-(i <= 13 ? i : 26 - i) * logDegree - heaviest);
  return static_cast<double>(std::exp(-d * logDegree - heaviest) / sum);
}

TEST(FiniteKeyboardTableTest, IsThePlainTableWhereItsPowersAreNormal) {
  ModelParameters parameters = defaultModelParameters;
  for (double deg_kb : {2.0, 0.5, 1.0, 1e-3, 1e3, 1e-23, 1e23}) {
    parameters.deg_kb = deg_kb;
    for (char state : {'a', 'm', 'z', ',', '_', static_cast<char>(-61)}) {
      SCOPED_TRACE(::testing::Message() << deg_kb << " " << static_cast<int>(state));
      double plain[26], finite[26];
      buildKeyboardPrTable(parameters, state, plain);
      buildFiniteKeyboardPrTable(parameters, state, finite);
      for (int p = 0; p < 26; ++p) EXPECT_TRUE(sameBits(finite[p], plain[p])) << letter(p);
    }
  }
}

TEST(FiniteKeyboardTableTest, AtExtremeDegreesIsTheModelsChances) {
  // The plain powers overflow or underflow at each of these (1e-30^-13,
  // 1e300^-2); every letter's table must still be the model's chances, to
  // within rounding, summing to 1.
  ModelParameters parameters = defaultModelParameters;
  for (double P_hit : {0.6, 0.0, 1.0}) {
    setHit(parameters, P_hit);
    for (double deg_kb : {DBL_TRUE_MIN, 1e-310, 1e-300, 1e-30, 1e30, 1e300, DBL_MAX}) {
      parameters.deg_kb = deg_kb;
      for (int s = 0; s < 26; ++s) {
        SCOPED_TRACE(::testing::Message() << P_hit << " " << deg_kb << " " << letter(s));
        double table[26];
        buildFiniteKeyboardPrTable(parameters, letter(s), table);
        double sum = 0.0;
        for (int p = 0; p < 26; ++p) {
          int d = ringDistance(s, p);
          double expected = d == 0 ? P_hit : parameters.P_miss * missChance(deg_kb, d);
          ASSERT_TRUE(std::isfinite(table[p])) << letter(p);
          EXPECT_NEAR(table[p], expected, 1e-13 * expected + 4 * DBL_TRUE_MIN) << letter(p);
          sum += table[p];
        }
        EXPECT_NEAR(sum, 1.0, 1e-14);
      }
    }
  }
}

}  // namespace

}  // namespace typosim
