// Typing a line: what is a word, what passes through, the case rule, and a
// long line typed in pieces.
#include "typolab/line_typing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

namespace typosim {

namespace {

// Typing is the identity: the first letter, then each next one, for sure.
const ModelParameters exactTypist = {0.0, 1.0, 1e9, 1.0, 0.0, 2.0};
// The first letter is typed again and again, up to the 99-character cut.
const ModelParameters stuckTypist = {1.0, 0.0, 1e9, 1.0, 0.0, 2.0};

TypingRules rulesOf(const TypingTables& tables) {
  TypingRules rules;
  rules.tables = &tables;
  return rules;
}

std::string typedUnder(const TypingRules& rules, const std::string& line, std::uint32_t seed = 1,
                       std::uint64_t key = 0) {
  LineTyping state;
  state.generator.state = seed;
  state.key = key;
  TypingSink sink;
  typeLineText(rules, line.data(), line.data() + line.size(), false, state, sink);
  return std::string(sink.text.data.get(), sink.text.size);
}

std::string typed(const ModelParameters& parameters, const std::string& line,
                  std::uint32_t seed = 1) {
  const TypingTables tables = builtTypingTables(parameters);
  return typedUnder(rulesOf(tables), line, seed);
}

TEST(LineTypingTest, TypesLetterRunsAndKeepsEveryOtherByte) {
  const std::string line = "Hello, WORLD! caf\xc3\xa9 42x\tmIxEd\r";
  EXPECT_EQ(line, typed(exactTypist, line));
  const std::string hundred = std::string(100, 'b');
  EXPECT_EQ(hundred + " " + std::string(99, 'c'),
            typed(stuckTypist, hundred + " c" + std::string(98, 'a')));
}

TEST(LineTypingTest, CarriesTheCaseOfTheWord) {
  const std::pair<std::string, std::string> cases[] = {
      {"A", std::string(99, 'A')},
      {"AB", std::string(99, 'A')},
      {"Ab", "A" + std::string(98, 'a')},
      {"aB", "aA" + std::string(97, 'a')},
      {"eLLo", "eEEe" + std::string(95, 'e')},
  };
  for (const auto& c : cases) EXPECT_EQ(c.second, typed(stuckTypist, c.first)) << c.first;
}

// A line typed in pieces, cut between words, types as the whole line does;
// a run that reaches the end of a piece that goes on passes through, as
// does its rest in the next piece.
TEST(LineTypingTest, PiecesTypeAsTheWholeLine) {
  const TypingTables tables = builtTypingTables(defaultModelParameters);
  const std::string line = "The quick brown fox, jumps over the lazy dog " + std::string(150, 'z') +
                           " and then some more words";
  const size_t cuts[] = {4, 10, 21, 60, 100, 195, line.size()};
  LineTyping whole;
  whole.generator.state = 77;
  TypingSink wholeSink;
  typeLineText(rulesOf(tables), line.data(), line.data() + line.size(), false, whole, wholeSink);
  LineTyping pieces;
  pieces.generator.state = 77;
  TypingSink piecesSink;
  size_t start = 0;
  for (size_t cut : cuts) {
    typeLineText(rulesOf(tables), line.data() + start, line.data() + cut, cut < line.size(), pieces,
                 piecesSink);
    start = cut;
  }
  EXPECT_EQ(std::string(wholeSink.text.data.get(), wholeSink.text.size),
            std::string(piecesSink.text.data.get(), piecesSink.text.size));
  EXPECT_NE(
      std::string::npos,
      std::string(piecesSink.text.data.get(), piecesSink.text.size).find(std::string(150, 'z')));
}

// The stuck typist turns every typed word into 99 of its first letter, so
// what passes through shows at once.
std::string stuck(char first) { return std::string(99, first); }

TEST(LineTypingTest, LeavesUrlsAddressesAndTagsAlone) {
  const TypingTables tables = builtTypingTables(stuckTypist);
  TypingRules rules = rulesOf(tables);
  rules.kept.urlsMailsAndTags = true;
  const std::pair<std::string, std::string> cases[] = {
      {"see https://example.com/a?b=c.", stuck('s') + " https://example.com/a?b=c."},
      {"(https://x.org/p), x", "(https://x.org/p), " + stuck('x')},
      {"https://x.org,and", "https://x.org,and"},
      {"svn+ssh://host/x x", "svn+ssh://host/x " + stuck('x')},
      {"go WWW.Example.com now", stuck('g') + " WWW.Example.com " + stuck('n')},
      {"mail a.b+c@mail.example.org.", stuck('m') + " a.b+c@mail.example.org."},
      {"<john@example.com> x", "<john@example.com> " + stuck('x')},
      {"<a href=\"x\">x</a>", "<a href=\"x\">" + stuck('x') + "</a>"},
      {"<!-- x --> x", "<!-- x --> " + stuck('x')},
      {"a < b and c > d",
       stuck('a') + " < " + stuck('b') + " " + stuck('a') + " " + stuck('c') + " > " + stuck('d')},
      {"a lone <x", stuck('a') + " " + stuck('l') + " <" + stuck('x')},
      {"x@y is no address",
       stuck('x') + "@" + stuck('y') + " " + stuck('i') + " " + stuck('n') + " " + stuck('a')},
      {"http:/x x", stuck('h') + ":/" + stuck('x') + " " + stuck('x')},
  };
  for (const auto& c : cases) EXPECT_EQ(c.second, typedUnder(rules, c.first)) << c.first;
  rules.kept.urlsMailsAndTags = false;
  EXPECT_EQ("<" + stuck('b') + ">", typedUnder(rules, "<b>"));
}

TEST(LineTypingTest, LeavesTheMatchesOfKeptPatternsAlone) {
  const TypingTables tables = builtTypingTables(stuckTypist);
  TypingRules rules = rulesOf(tables);
  rules.kept.patterns.emplace_back("[A-Z]{2,}", std::regex::ECMAScript);
  rules.kept.patterns.emplace_back("x*", std::regex::ECMAScript);  // matches empty text too
  EXPECT_EQ("NASA " + stuck('a') + " " + stuck('b') + " xx", typedUnder(rules, "NASA and b xx"));
}

// A word the rate leaves is copied; a word it takes types as it does at
// rate 1; what a rate takes it takes at any larger rate.
TEST(LineTypingTest, AWordRateTypesASubsetOfTheWordsAsTheyTypeAtRateOne) {
  const TypingTables tables = builtTypingTables(defaultModelParameters);
  TypingRules rules = rulesOf(tables);
  std::string line;
  for (int i = 0; i < 200; ++i)
    line += "word" + std::string(1, static_cast<char>('a' + i % 26)) + " ";
  const std::string all = typedUnder(rules, line, 5, 1234);
  auto wordsOf = [](const std::string& text) {
    std::vector<std::string> words;
    size_t start = 0;
    for (size_t space; (space = text.find(' ', start)) != std::string::npos; start = space + 1)
      words.push_back(text.substr(start, space - start));
    return words;
  };
  const std::vector<std::string> input = wordsOf(line);
  const std::vector<std::string> full = wordsOf(all);
  std::vector<std::vector<std::string>> atLargerRates;
  for (double rate : {1.0, 0.75, 0.5, 0.1, 0.0}) {
    rules.wordThreshold = static_cast<std::uint64_t>(std::ldexp(rate, 53));
    const std::vector<std::string> words = wordsOf(typedUnder(rules, line, 5, 1234));
    ASSERT_EQ(input.size(), words.size()) << rate;
    for (size_t i = 0; i < words.size(); ++i) {
      EXPECT_TRUE(words[i] == full[i] || words[i] == input[i]) << rate << " word " << i;
      if (words[i] == input[i]) continue;
      for (const auto& larger : atLargerRates) EXPECT_EQ(full[i], larger[i]) << rate << " " << i;
    }
    atLargerRates.push_back(words);
  }
  EXPECT_EQ(line, typedUnder(rules, line, 5, 1234));
}

}  // namespace

}  // namespace typosim
