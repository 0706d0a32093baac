// The scaled typing against the keyboard tables it is read from, and the
// best chance of a letter set against the largest over its letters.
#include "models/letter_sets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "models/channel_tables.h"
#include "models/keyboard_layout.h"
#include "models/random_generator.h"
#include "models/typist_parameters.h"

namespace typosim {

namespace {

// Recomputes by plain loops over the letters what scaleTyping tabulates: first the scale from the
// keyboard tables, then each set's best from the scaled emissions.
TEST(LetterSetsTest, EachSetsBestIsTheLargestOfItsLetters) {
  TypistParameters typist;
  typist.keyboard.name = "qwerty";
  typist.keyboard.ring = false;
  typist.keyboard.layout = usQwertyLayout();
  ChannelTables tables;
  startChannelTables(typist, TableFlavour::kModel, &tables);
  const std::string typed = "qazplm";
  ScaledTyping typing;
  ASSERT_TRUE(scaleTyping(tables, typed, &typing));
  double logScale = 0.0;
  for (int i = 0; i < typing.length; ++i) {
    double largest = 0.0;
    for (int c = 0; c < 26; ++c) {
      largest =
          std::max(largest, keyboardTableOf(tables, static_cast<char>('a' + c))[typed[i] - 'a']);
    }
    logScale += std::log(largest);
  }
  EXPECT_DOUBLE_EQ(typing.logScale, logScale);
  RandomGenerator generator = {7};
  // Sets of one letter, of each of the three parts' edges, all 26, and
  // random ones.
  std::vector<unsigned> sets = {1u, 1u << 8, 1u << 9, 1u << 17, 1u << 18, 1u << 25, (1u << 26) - 1};
  for (int s = 0; s < 200; ++s) {
    // The shift binds tighter than the xor, so one draw moved up 13 bits is mixed with another;
    // the mask keeps the set below 2^26, as bestRowsOf requires.
    sets.push_back((static_cast<unsigned>(nextRandom(generator)) << 13 ^ nextRandom(generator)) &
                   ((1u << 26) - 1));
  }
  for (unsigned letters : sets) {
    SCOPED_TRACE("letters " + std::to_string(letters));
    BestRows rows = bestRowsOf(typing, letters);
    // A random set may come out empty, and bestLettersChance gives 0 for that.
    double product = letters == 0 ? 0.0 : 1.0;
    for (int i = 0; i < typing.length; ++i) {
      double largest = 0.0;
      for (int c = 0; c < 26; ++c) {
        if (letters & (1u << c))
          largest = std::max(largest, typing.emission[c * typing.length + i]);
      }
      // Exact equality holds because both sides pick a maximum among the same stored doubles, with
      // no arithmetic in between.
      EXPECT_EQ(bestAt(rows, i), largest) << "character " << i;
      product *= largest;
    }
    // Also exact, since both products start from 1 and multiply equal factors in the same order.
    EXPECT_EQ(bestLettersChance(typing, letters), product);
  }
}

TEST(LetterSetsTest, RefusesTypingsNoLetterTypes) {
  ChannelTables tables;
  startChannelTables(defaultModelParameters, TableFlavour::kModel, &tables);
  ScaledTyping typing;
  // The explicit length 3 keeps the NUL as a typed character; without it the string would end at
  // "ab", which is accepted below.
  for (const std::string& typed :
       {std::string("ab1"), std::string("a b"), std::string("ab\0", 3)}) {
    EXPECT_FALSE(scaleTyping(tables, typed, &typing)) << typed;
  }
  // Reuses the `typing` left half filled by the refusals, so it also shows that scaleTyping starts
  // afresh on each call.
  EXPECT_TRUE(scaleTyping(tables, "ab", &typing));
}

}  // namespace

}  // namespace typosim
