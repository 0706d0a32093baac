// The floor of typing text word by word: a filter that reads standard input
// in 1 MiB blocks, finds the runs of ASCII letters, replaces each letter of
// a run by a draw of an xorshift generator, and writes the block. It does
// the least any per-word typing must do (scan, draw per letter, write), so
// `typolab type` is timed against it (bench/typolab_speed.py).
#include <unistd.h>

#include <cstdint>
#include <vector>

namespace typosim {

namespace {

constexpr std::size_t kBlockSize = 1 << 20;

bool isLetter(unsigned char c) { return static_cast<unsigned char>((c | 0x20) - 'a') < 26; }

bool writeAll(const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t written = ::write(STDOUT_FILENO, data, size);
    if (written <= 0) return false;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// Replaces the letters of `block` run by run; `state` is the generator.
void typeBlock(char* block, std::size_t size, std::uint64_t& state) {
  std::size_t i = 0;
  while (i < size) {
    while (i < size && !isLetter(static_cast<unsigned char>(block[i]))) ++i;
    while (i < size && isLetter(static_cast<unsigned char>(block[i]))) {
      state ^= state << 13;
      state ^= state >> 7;
      state ^= state << 17;
      block[i++] = static_cast<char>('a' + state % 26);
    }
  }
}

}  // namespace

}  // namespace typosim

int main() {
  using namespace typosim;
  std::vector<char> block(kBlockSize);
  std::uint64_t state = 88172645463325252ULL;
  for (;;) {
    ssize_t got = ::read(STDIN_FILENO, block.data(), block.size());
    if (got < 0) return 1;
    if (got == 0) return 0;
    typeBlock(block.data(), static_cast<std::size_t>(got), state);
    if (!writeAll(block.data(), static_cast<std::size_t>(got))) return 1;
  }
}
