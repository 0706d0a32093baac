// Typing a line: what is a word, what passes through, the case rule, and a
// long line typed in pieces.
#include "typolab/line_typing.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Typing is the identity: the first letter, then each next one, for sure.
const ModelParameters exactTypist = {0.0, 1.0, 1e9, 1.0, 0.0, 2.0};
// The first letter is typed again and again, up to the 99-character cut.
const ModelParameters stuckTypist = {1.0, 0.0, 1e9, 1.0, 0.0, 2.0};

std::string typed(const ModelParameters& parameters, const std::string& line,
                  std::uint32_t seed = 1) {
  std::unique_ptr<PreparedTyping> tables(new PreparedTyping);
  prepareTyping(parameters, tables.get());
  LineTyping state;
  state.generator.state = seed;
  TypingSink sink;
  typeLineText(*tables, line.data(), line.data() + line.size(), false, state, sink);
  return std::string(sink.text.data.get(), sink.text.size);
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
  std::unique_ptr<PreparedTyping> tables(new PreparedTyping);
  prepareTyping(defaultModelParameters, tables.get());
  const std::string line = "The quick brown fox, jumps over the lazy dog " + std::string(150, 'z') +
                           " and then some more words";
  const size_t cuts[] = {4, 10, 21, 60, 100, 195, line.size()};
  LineTyping whole;
  whole.generator.state = 77;
  TypingSink wholeSink;
  typeLineText(*tables, line.data(), line.data() + line.size(), false, whole, wholeSink);
  LineTyping pieces;
  pieces.generator.state = 77;
  TypingSink piecesSink;
  size_t start = 0;
  for (size_t cut : cuts) {
    typeLineText(*tables, line.data() + start, line.data() + cut, cut < line.size(), pieces,
                 piecesSink);
    start = cut;
  }
  EXPECT_EQ(std::string(wholeSink.text.data.get(), wholeSink.text.size),
            std::string(piecesSink.text.data.get(), piecesSink.text.size));
  EXPECT_NE(
      std::string::npos,
      std::string(piecesSink.text.data.get(), piecesSink.text.size).find(std::string(150, 'z')));
}

}  // namespace
