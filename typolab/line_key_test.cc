// The line key is the documented hash, bit for bit, on every platform.
#include "typolab/line_key.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace typosim {

namespace {

// Values worked out from the formula in line_key.h by a separate
// implementation (arbitrary-precision integers reduced modulo 2^64).
TEST(LineKeyTest, IsTheDocumentedHash) {
  struct Case {
    std::uint64_t seed;
    std::string line;
    std::uint64_t hash;
    std::uint32_t copy1;
    std::uint32_t copy2;
  };
  const Case cases[] = {
      {0, "", 0xef46db3751d8e999ull, 3366882431u, 29102090u},
      {7, "The quick brown fox.", 0x20f56aadc0b10154ull, 2942751192u, 2014253404u},
      {18446744073709551615ull, "caf\xc3\xa9 12345678", 0x91e0e5379751b5daull, 3446166546u,
       2072409449u},
  };
  for (const Case& c : cases) {
    std::uint64_t hash = lineHash(c.seed, c.line.data(), c.line.size());
    EXPECT_EQ(c.hash, hash) << c.line;
    EXPECT_EQ(c.copy1, lineKey(hash, 1)) << c.line;
    EXPECT_EQ(c.copy2, lineKey(hash, 2)) << c.line;
  }
}

// Every byte, the length, the seed and the copy change the key.
TEST(LineKeyTest, EveryPartOfTheKeyCounts) {
  const std::string line = "a line of some thirty-two bytes.";
  std::uint64_t base = lineHash(7, line.data(), line.size());
  for (size_t i = 0; i < line.size(); ++i) {
    std::string changed = line;
    changed[i] ^= 1;
    EXPECT_NE(base, lineHash(7, changed.data(), changed.size())) << i;
  }
  std::string padded = line + '\0';
  EXPECT_NE(base, lineHash(7, padded.data(), padded.size()));
  EXPECT_NE(base, lineHash(8, line.data(), line.size()));
  EXPECT_NE(lineKey(base, 1), lineKey(base, 2));
}

// Hashing up to the first newline is finding it a byte at a time and
// hashing what comes before: every line length up to 40 bytes, the newline
// at every place and none, the text's end at every place, and a second
// newline after the first.
TEST(LineKeyTest, HashToNewlineIsTheHashOfTheLineBeforeIt) {
  const std::string text = "The quick brown fox jumps\tover the lazy dog, caf\xc3\xa9 42.";
  for (std::size_t newline = 0; newline <= 41; ++newline) {
    std::string bytes = text;
    if (newline < 40) bytes[newline] = '\n';
    if (newline + 3 < bytes.size()) bytes[newline + 3] = '\n';
    for (std::size_t size = 0; size <= 40; ++size) {
      const char* begin = bytes.data();
      const char* end = begin + size;
      const char* found = std::find(begin, end, '\n');
      const char* lineEnd = nullptr;
      std::uint64_t hash = lineHashToNewline(9, begin, end, &lineEnd);
      ASSERT_EQ(found, lineEnd) << "newline at " << newline << ", " << size << " bytes";
      ASSERT_EQ(lineHash(9, begin, static_cast<std::size_t>(found - begin)), hash)
          << "newline at " << newline << ", " << size << " bytes";
    }
  }
}

}  // namespace

}  // namespace typosim
