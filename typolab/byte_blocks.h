// Eight bytes of text at a time, in a 64-bit number: byte i of the text at
// bits 8i to 8i + 7 on every machine, so a run of bytes is found without a
// branch per byte.
#ifndef TYPOSIM_TYPOLAB_BYTE_BLOCKS_H_
#define TYPOSIM_TYPOLAB_BYTE_BLOCKS_H_

#include <cstdint>
#include <cstring>

namespace typosim {

constexpr std::uint64_t kEveryByte = 0x0101010101010101ull;  // 1 in every byte
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;   // bit 7 of every byte

// The 8 bytes at `bytes` as a little-endian number.
inline std::uint64_t loadBlock(const char* bytes) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  std::uint64_t block;
  std::memcpy(&block, bytes, sizeof block);
  return block;
#else
  std::uint64_t block = 0;
  for (int i = 0; i < 8; ++i)
    block |= std::uint64_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
  return block;
#endif
}

// Writes `block` to the 8 bytes at `bytes`, byte i from bits 8i to 8i + 7.
inline void storeBlock(std::uint64_t block, char* bytes) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  std::memcpy(bytes, &block, sizeof block);
#else
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<char>(block >> (8 * i));
#endif
}

// Bit 7 of byte i set where byte i of `block` is an ASCII letter ('a' to
// 'z', 'A' to 'Z'), every other bit clear.
inline std::uint64_t letterBits(std::uint64_t block) {
  std::uint64_t folded = block | (0x20 * kEveryByte);
  std::uint64_t low = folded & ~kHighBits;
  std::uint64_t fromA = low + (0x80 - 'a') * kEveryByte;  // bit 7: low >= 'a'
  std::uint64_t toZ = (0x80 + 'z') * kEveryByte - low;    // bit 7: low <= 'z'
  return fromA & toZ & ~folded & kHighBits;
}

// Bit 7 of byte i set where byte i of `block` is `byte`, every other bit
// clear.
inline std::uint64_t byteBits(std::uint64_t block, unsigned char byte) {
  std::uint64_t differences = block ^ (byte * kEveryByte);  // 0 where equal
  std::uint64_t low = ~kHighBits;
  return ~(((differences & low) + low) | differences) & kHighBits;
}

// The bytes before the first byte whose bit 7 is set in `marks` (bit 7 of
// bytes only; all 8 bytes when none is), as a mask of their bits.
inline std::uint64_t bytesBefore(std::uint64_t marks) { return (marks & (0 - marks)) - 1; }

// How many bytes of `mask` have bit 7 set.
inline int countHighBits(std::uint64_t mask) {
  return static_cast<int>((((mask & kHighBits) >> 7) * kEveryByte) >> 56);
}

// How many bytes come before the first byte whose bit 7 is set in `marks`
// (bit 7 of bytes only): 0 to 8, countHighBits(bytesBefore(marks)) found
// from the lowest bit set.
inline int countBytesBefore(std::uint64_t marks) {
#if defined(__GNUC__)
  return marks == 0 ? 8 : __builtin_ctzll(marks) >> 3;
#else
  return countHighBits(bytesBefore(marks));
#endif
}

}  // namespace typosim

#endif  // TYPOSIM_TYPOLAB_BYTE_BLOCKS_H_
