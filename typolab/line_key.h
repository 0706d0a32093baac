// The key the typing of a line starts from: a hash of (seed, copy, the line's
// bytes), the same on every platform.
//
// The hash reads the line in blocks of 8 bytes taken as little-endian 64-bit
// numbers, the last block padded with zero bytes; with the constants
//   P1 = 0x9E3779B185EBCA87  P2 = 0xC2B2AE3D27D4EB4F  P3 = 0x165667B19E3779F9
//   P4 = 0x85EBCA77C2B2AE63  P5 = 0x27D4EB2F165667C5
// and all arithmetic modulo 2^64:
//   h = seed * P1 + P5;  per block b: h = rotl(h + b * P2, 31) * P1;
//   h = mix(h ^ (length * P3)),  mix(x) = x ^= x >> 33; x *= P2; x ^= x >> 29;
//                                         x *= P3; x ^= x >> 32
// (the rounds and the final mix of XXH64's design, on one lane). The key of
// copy c is k = mix(h + c * P4), folded to the generator's 32-bit state as
// (k >> 32) xor (k mod 2^32).
#ifndef TYPOSIM_TYPOLAB_LINE_KEY_H_
#define TYPOSIM_TYPOLAB_LINE_KEY_H_

#include <cstddef>
#include <cstdint>

namespace typosim {

// A line of more bytes than this (its newline not counted) is keyed by its
// first maxKeyedLineLength bytes, so that it can be typed before its end is
// read.
constexpr std::size_t maxKeyedLineLength = 1 << 20;

// The hash of `seed` and the `length` bytes of a line (without its newline).
std::uint64_t lineHash(std::uint64_t seed, const char* bytes, std::size_t length);

// The hash of `seed` and the bytes from `begin` up to the first newline
// before `end` (up to `end` when there is none): lineHash of those bytes,
// found and hashed in one pass. Sets *lineEnd to where they end.
std::uint64_t lineHashToNewline(std::uint64_t seed, const char* begin, const char* end,
                                const char** lineEnd);

// The key of copy `copy` of the line with hash `hash`: k above.
std::uint64_t copyKey(std::uint64_t hash, std::uint64_t copy);

// The generator state that copy `copy` of the line with hash `hash` starts
// from.
std::uint32_t lineKey(std::uint64_t hash, std::uint64_t copy);

// The draw that decides whether word `index` (from 0) of the line typed
// under copy key `key` is typed under a word rate: mix(key + (index + 1) *
// P5), a stream of its own beside the generator's.
std::uint64_t wordDraw(std::uint64_t key, std::uint64_t index);

}  // namespace typosim

#endif  // TYPOSIM_TYPOLAB_LINE_KEY_H_
