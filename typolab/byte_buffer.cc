// A growing buffer of bytes that a hot loop writes into directly.
#include "typolab/byte_buffer.h"

namespace typosim {

void growByteBuffer(ByteBuffer& buffer, std::size_t needed) {
  std::size_t capacity = buffer.capacity < 4096 ? 4096 : buffer.capacity;
  while (capacity < needed) capacity *= 2;
  std::unique_ptr<char[]> data(new char[capacity]);
  if (buffer.size > 0) std::memcpy(data.get(), buffer.data.get(), buffer.size);
  buffer.data = std::move(data);
  buffer.capacity = capacity;
}

}  // namespace typosim
