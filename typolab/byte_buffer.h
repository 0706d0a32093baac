// A growing buffer of bytes that a hot loop writes into directly.
#ifndef TYPOSIM_TYPOLAB_BYTE_BUFFER_H_
#define TYPOSIM_TYPOLAB_BYTE_BUFFER_H_

#include <cstddef>
#include <cstring>
#include <memory>

namespace typosim {

struct ByteBuffer {
  std::unique_ptr<char[]> data;
  std::size_t size = 0;
  std::size_t capacity = 0;
};

// Grows `buffer` to hold at least `needed` bytes, keeping its content.
void growByteBuffer(ByteBuffer& buffer, std::size_t needed);

// Room for `count` more bytes at the end; the caller writes them and adds
// what it wrote to size.
inline char* roomFor(ByteBuffer& buffer, std::size_t count) {
  if (buffer.size + count > buffer.capacity) growByteBuffer(buffer, buffer.size + count);
  return buffer.data.get() + buffer.size;
}

inline void appendBytes(ByteBuffer& buffer, const char* bytes, std::size_t count) {
  std::memcpy(roomFor(buffer, count), bytes, count);
  buffer.size += count;
}

inline void appendByte(ByteBuffer& buffer, char byte) {
  *roomFor(buffer, 1) = byte;
  buffer.size += 1;
}

}  // namespace typosim

#endif  // TYPOSIM_TYPOLAB_BYTE_BUFFER_H_
