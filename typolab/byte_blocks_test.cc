// Tests of eight bytes at a time: the letters found, the runs counted and
// the byte order, against a byte at a time.
#include "typolab/byte_blocks.h"

#include <gtest/gtest.h>

#include <string>

#include "typolab/ascii_letters.h"

namespace typosim {

namespace {

// Calls check(bytes, value, neighbour, description) for every block of
// eight bytes that is one of `neighbours` everywhere but one place, which
// holds any byte value, for every neighbour, place and value, up to the
// first failed assertion.
template <std::size_t kCount, typename Check>
void forEveryBlock(const unsigned char (&neighbours)[kCount], Check check) {
  for (unsigned char neighbour : neighbours) {
    for (int place = 0; place < 8; ++place) {
      for (int value = 0; value < 256; ++value) {
        char bytes[8];
        for (char& byte : bytes) byte = static_cast<char>(neighbour);
        bytes[place] = static_cast<char>(value);
        check(bytes, static_cast<unsigned char>(value), neighbour,
              "byte " + std::to_string(value) + " at " + std::to_string(place) + " among " +
                  std::to_string(int{neighbour}));
        if (::testing::Test::HasFatalFailure()) return;
      }
    }
  }
}

// Every byte value at every place among neighbours of every kind: bit 7 of
// a byte is set exactly where isAsciiLetter holds, and the count of the
// bytes before the first mark is where a byte-by-byte scan stops.
TEST(ByteBlocksTest, LettersAndRunsAreThoseOfOneByteAtATime) {
  const unsigned char neighbours[] = {'a', 'Z', ' ', '@', '[', '`', '{', 0x80, 0xC1, 0xFA, 0};
  forEveryBlock(neighbours, [](const char* bytes, unsigned char, unsigned char,
                               const std::string& block) {
    std::uint64_t letters = letterBits(loadBlock(bytes));
    int leadingLetters = 0;
    while (leadingLetters < 8 && isAsciiLetter(static_cast<unsigned char>(bytes[leadingLetters])))
      ++leadingLetters;
    for (int i = 0; i < 8; ++i) {
      bool letter = isAsciiLetter(static_cast<unsigned char>(bytes[i]));
      ASSERT_EQ((letters >> (8 * i + 7)) & 1, letter ? 1u : 0u) << block;
    }
    ASSERT_EQ((letters & ~kHighBits), 0u);
    ASSERT_EQ(countHighBits(bytesBefore(~letters & kHighBits)), leadingLetters) << block;
    ASSERT_EQ(countBytesBefore(~letters & kHighBits), leadingLetters) << block;
  });
}

// Every byte value at every place among neighbours of every kind, sought
// as itself, as its neighbours and as a newline: bit 7 of a byte is set
// exactly where the byte is the one sought.
TEST(ByteBlocksTest, ByteBitsMarkExactlyTheBytesSought) {
  const unsigned char neighbours[] = {'\n', 'a', 0x8A, 0x0B, 0x09, 0x7F, 0xFF, 0};
  forEveryBlock(neighbours, [](const char* bytes, unsigned char value, unsigned char neighbour,
                               const std::string& block) {
    for (unsigned char sought : {value, neighbour, static_cast<unsigned char>('\n')}) {
      std::uint64_t expected = 0;
      for (int i = 0; i < 8; ++i) {
        if (static_cast<unsigned char>(bytes[i]) == sought) expected |= 0x80ull << (8 * i);
      }
      ASSERT_EQ(expected, byteBits(loadBlock(bytes), sought))
          << block << " seeking " << int{sought};
    }
  });
}

// A block stored is the bytes it was loaded from.
TEST(ByteBlocksTest, StoringGivesBackTheBytesLoaded) {
  const char bytes[8] = {'T', 'y', 'p', 'o', '\xE9', 0, '\n', 'z'};
  char stored[8];
  storeBlock(loadBlock(bytes), stored);
  EXPECT_EQ(std::string(bytes, 8), std::string(stored, 8));
  EXPECT_EQ(loadBlock(bytes) & 0xFF, std::uint64_t{'T'});
}

}  // namespace

}  // namespace typosim
