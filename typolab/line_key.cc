// The key the typing of a line starts from.
#include "typolab/line_key.h"

#include <cstring>

#include "typolab/byte_blocks.h"

namespace typosim {

namespace {

// Hashes a seed and a line's bytes in blocks of 8, then derives from that hash the keys for each
// copy and the draws for each word. lineHash is given the length, while lineHashToNewline
// discovers it as it goes; both pass through firstHash, round and finalHash, and must feed them
// identical blocks to agree. Nothing is kept between calls, so equal arguments give equal results.
constexpr std::uint64_t P1 = 0x9E3779B185EBCA87ull;
constexpr std::uint64_t P2 = 0xC2B2AE3D27D4EB4Full;
constexpr std::uint64_t P3 = 0x165667B19E3779F9ull;
constexpr std::uint64_t P4 = 0x85EBCA77C2B2AE63ull;
constexpr std::uint64_t P5 = 0x27D4EB2F165667C5ull;

inline std::uint64_t rotateLeft(std::uint64_t x, int bits) {
  // `bits` must lie in 1 to 63: at 0 the right shift would be by 64, which is undefined.
  return (x << bits) | (x >> (64 - bits));
}

inline std::uint64_t mix(std::uint64_t x) {
  x ^= x >> 33;
  x *= P2;
  x ^= x >> 29;
  x *= P3;
  x ^= x >> 32;
  return x;
}

// Up to 8 bytes as a little-endian number, the missing high bytes zero.
inline std::uint64_t littleEndianBlock(const unsigned char* bytes, std::size_t count) {
  std::uint64_t block = 0;
  // Widened before the shift, since an int cannot be shifted by 32 or more; "ab" gives 0x6261.
  for (std::size_t i = 0; i < count; ++i) block |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
  return block;
}

inline std::uint64_t round(std::uint64_t h, std::uint64_t block) {
  return rotateLeft(h + block * P2, 31) * P1;
}

// The hash before the first block, and the hash of a line of `length` bytes
// once its blocks are in.
inline std::uint64_t firstHash(std::uint64_t seed) { return seed * P1 + P5; }

inline std::uint64_t finalHash(std::uint64_t h, std::size_t length) {
  // The length tells apart lines that zero padding makes alike, such as "a" and "a\0".
  return mix(h ^ (static_cast<std::uint64_t>(length) * P3));
}

}  // namespace

std::uint64_t lineHash(std::uint64_t seed, const char* bytes, std::size_t length) {
  const unsigned char* data = reinterpret_cast<const unsigned char*>(bytes);
  std::uint64_t h = firstHash(seed);
  // For 13 bytes `whole` is 8, leaving 5 for the padded block.
  std::size_t whole = length / 8 * 8;
  for (std::size_t i = 0; i < whole; i += 8) h = round(h, loadBlock(bytes + i));
  if (whole < length) h = round(h, littleEndianBlock(data + whole, length - whole));
  return finalHash(h, length);
}

std::uint64_t lineHashToNewline(std::uint64_t seed, const char* begin, const char* end,
                                const char** lineEnd) {
  std::uint64_t h = firstHash(seed);
  const char* p = begin;
  for (; end - p >= 8; p += 8) {
    std::uint64_t block = loadBlock(p);
    std::uint64_t newlines = byteBits(block, '\n');
    if (newlines == 0) {
      h = round(h, block);
      continue;
    }
    int count = countBytesBefore(newlines);
    // A newline at offset 3 leaves the mask 0xffffff, the same block littleEndianBlock would
    // build. `count` is at most 7 here, so the shift stays below 64; at 0 no block is added, as in
    // lineHash.
    if (count > 0) h = round(h, block & ((std::uint64_t{1} << (8 * count)) - 1));
    *lineEnd = p + count;
    return finalHash(h, static_cast<std::size_t>(*lineEnd - begin));
  }
  const void* newline = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
  *lineEnd = newline != nullptr ? static_cast<const char*>(newline) : end;
  std::size_t rest = static_cast<std::size_t>(*lineEnd - p);
  if (rest > 0) h = round(h, littleEndianBlock(reinterpret_cast<const unsigned char*>(p), rest));
  return finalHash(h, static_cast<std::size_t>(*lineEnd - begin));
}

std::uint64_t copyKey(std::uint64_t hash, std::uint64_t copy) { return mix(hash + copy * P4); }

std::uint32_t lineKey(std::uint64_t hash, std::uint64_t copy) {
  std::uint64_t k = copyKey(hash, copy);
  return static_cast<std::uint32_t>((k >> 32) ^ (k & 0xffffffffu));
}

std::uint64_t wordDraw(std::uint64_t key, std::uint64_t index) {
  // Adding 1 keeps word 0 from drawing plain mix(key).
  return mix(key + (index + 1) * P5);
}

}  // namespace typosim
