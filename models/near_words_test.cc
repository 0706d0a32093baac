// The words within one edit found by walking the trees against those found
// by making every string one edit from the typing and looking it up, for
// every typing of up to five letters of a small alphabet.
#include "models/near_words.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "models/random_generator.h"

namespace typosim {

namespace {

// Every string one deletion, insertion, replacement or swap of neighbours
// from `typed`, and `typed` itself.
std::set<std::string> stringsWithinOneEdit(const std::string& typed) {
  std::set<std::string> strings = {typed};
  for (size_t i = 0; i <= typed.size(); ++i) {
    for (char letter = 'a'; letter <= 'z'; ++letter) {
      strings.insert(typed.substr(0, i) + letter + typed.substr(i));
      if (i < typed.size()) strings.insert(typed.substr(0, i) + letter + typed.substr(i + 1));
    }
    if (i < typed.size()) strings.insert(typed.substr(0, i) + typed.substr(i + 1));
    if (i + 1 < typed.size()) {
      std::string swapped = typed;
      std::swap(swapped[i], swapped[i + 1]);
      strings.insert(swapped);
    }
  }
  return strings;
}

// Every string of 0 to `most` letters from `letters`.
std::vector<std::string> everyString(const std::string& letters, int most) {
  std::vector<std::string> strings = {""};
  for (size_t next = 0; next < strings.size(); ++next) {
    if (static_cast<int>(strings[next].size()) == most) continue;
    for (char letter : letters) strings.push_back(strings[next] + letter);
  }
  return strings;
}

TEST(NearWordsTest, FindsWhatLookingUpEveryOneEditStringFinds) {
  // Short words of few letters, so that most typings have many neighbours,
  // doubled letters and swaps of equal letters among them.
  std::vector<std::pair<std::string, double>> counted = {
      {"a", 1}, {"ab", 1}, {"ba", 1}, {"aab", 1}, {"abba", 1}};
  RandomGenerator generator = {7};
  for (int w = 0; w < 300; ++w) {
    std::string word(1 + nextRandom(generator) % 6, 'a');
    for (char& letter : word) letter = static_cast<char>('a' + nextRandom(generator) % 4);
    counted.push_back({word, 1.0});
  }
  Lexicon lexicon;
  buildLexicon(counted, &lexicon);
  std::vector<int> found;
  for (const std::string& typed : everyString("abcz", 5)) {
    SCOPED_TRACE(typed);
    std::set<std::string> near = stringsWithinOneEdit(typed);
    std::vector<int> expected;
    for (int w = 0; w < lexicon.wordCount(); ++w) {
      if (near.count(lexicon.word(w)) != 0) expected.push_back(w);
    }
    findWordsWithinOneEdit(lexicon, typed, &found);
    EXPECT_EQ(found, expected);
  }
}

}  // namespace

}  // namespace typosim
