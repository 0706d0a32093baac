// The lexicon index written from a lexicon's arrays and read back in
// place: a header, a directory of arrays and the arrays, each at an offset
// aligned to 8.
#include "typolab/lexicon_index.h"

#include <cstring>
#include <type_traits>

#include "models/lexicon_check.h"

namespace typosim {

namespace {

// The native layouts of the arrays are the file's.
static_assert(sizeof(EndingClass) == 8, "a class is 8 bytes");
static_assert(sizeof(EndingEdge) == 4, "an edge is 4 bytes");
static_assert(std::is_trivially_copyable<EndingClass>::value &&
                  std::is_trivially_copyable<EndingEdge>::value,
              "the arrays are copied as bytes");

// Written in the byte order of the machine that wrote it.
constexpr std::uint32_t kByteOrderMark = 0x01020304u;

// Where the header's fields lie.
constexpr std::size_t kVersionAt = 8;
constexpr std::size_t kByteOrderAt = 12;
constexpr std::size_t kFileSizeAt = 16;
constexpr std::size_t kChecksumAt = 24;
constexpr std::size_t kChecksumFrom = 32;  // the checksum covers every byte from here
constexpr std::size_t kTreeCountAt = 32;
constexpr std::size_t kArrayCountAt = 36;
constexpr std::size_t kDirectoryAt = 40;  // then per array its offset and count, 8 bytes each

// The lexicon's arrays, then each tree's.
constexpr std::size_t kLexiconArrays = 5;  // text, wordAt, logPriors, wordPrior, tree lengths
constexpr std::size_t kTreeArrays = 7;     // nodes, positionLetters, classes, edges, logPriors,
                                           // priors, nodePrior

// Lays arrays one after another, each at an offset aligned to 8, with a
// directory entry for each.
class IndexWriter {
 public:
  explicit IndexWriter(std::size_t arrays) : bytes_(kDirectoryAt + arrays * 16, 0) {}

  template <typename T>
  void add(const T* data, std::size_t count) {
    std::size_t entry = kDirectoryAt + 16 * arrays_++;
    std::uint64_t offset = bytes_.size(), size = count;
    std::memcpy(&bytes_[entry], &offset, 8);
    std::memcpy(&bytes_[entry + 8], &size, 8);
    bytes_.resize(offset + count * sizeof(T));
    if (count > 0) std::memcpy(&bytes_[offset], data, count * sizeof(T));
    bytes_.resize((bytes_.size() + 7) / 8 * 8, 0);
  }
  template <typename T>
  void add(const LexiconArray<T>& array) {
    add(array.data(), array.size());
  }

  std::vector<std::uint64_t> finish(std::uint32_t treeCount) {
    std::memcpy(&bytes_[0], kLexiconIndexMagic, 8);
    put32(kVersionAt, kLexiconIndexVersion);
    put32(kByteOrderAt, kByteOrderMark);
    put64(kFileSizeAt, bytes_.size());
    put32(kTreeCountAt, treeCount);
    put32(kArrayCountAt, static_cast<std::uint32_t>(arrays_));
    put64(kChecksumAt, lexiconIndexChecksum(&bytes_[kChecksumFrom], bytes_.size() - kChecksumFrom));
    std::vector<std::uint64_t> words(bytes_.size() / 8);
    std::memcpy(words.data(), bytes_.data(), bytes_.size());
    return words;
  }

 private:
  void put32(std::size_t at, std::uint32_t value) { std::memcpy(&bytes_[at], &value, 4); }
  void put64(std::size_t at, std::uint64_t value) { std::memcpy(&bytes_[at], &value, 8); }

  std::vector<unsigned char> bytes_;
  std::size_t arrays_ = 0;
};

// Reads a header's fields and directory from bytes of a checked size.
class IndexReader {
 public:
  IndexReader(const unsigned char* bytes, std::size_t size) : bytes_(bytes), size_(size) {}

  std::uint32_t get32(std::size_t at) const {
    std::uint32_t value;
    std::memcpy(&value, bytes_ + at, 4);
    return value;
  }
  std::uint64_t get64(std::size_t at) const {
    std::uint64_t value;
    std::memcpy(&value, bytes_ + at, 8);
    return value;
  }

  // Array `index` of the directory as elements of T, when it lies inside
  // the bytes, after the directory, at an offset aligned to 8; else false.
  template <typename T>
  bool take(std::size_t index, LexiconArray<T>* array) const {
    std::size_t entry = kDirectoryAt + 16 * index;
    std::uint64_t offset = get64(entry), count = get64(entry + 8);
    std::size_t directoryEnd = kDirectoryAt + 16 * static_cast<std::size_t>(get32(kArrayCountAt));
    if (offset % 8 != 0 || offset < directoryEnd || offset > size_ ||
        count > (size_ - offset) / sizeof(T)) {
      return false;
    }
    *array = LexiconArray<T>(reinterpret_cast<const T*>(bytes_ + offset),
                             static_cast<std::size_t>(count));
    return true;
  }

 private:
  const unsigned char* bytes_;
  std::size_t size_;
};

// The fault of the header of `size` bytes at `bytes`: magic, version,
// byte order, size, directory and checksum; "" when it holds.
std::string headerFault(const unsigned char* bytes, std::size_t size) {
  if (!startsAsLexiconIndex(bytes, size)) return "not a lexicon index";
  if (size < kDirectoryAt) return "a truncated lexicon index (shorter than its header)";
  IndexReader reader(bytes, size);
  if (reader.get32(kByteOrderAt) != kByteOrderMark) {
    return "a lexicon index of another byte order than this machine's";
  }
  std::uint32_t version = reader.get32(kVersionAt);
  if (version != kLexiconIndexVersion) {
    return "a lexicon index of format version " + std::to_string(version) + ", not the version " +
           std::to_string(kLexiconIndexVersion) + " this typolab reads";
  }
  std::uint64_t fileSize = reader.get64(kFileSizeAt);
  if (fileSize > size) {
    return "a truncated lexicon index (" + std::to_string(size) + " of its " +
           std::to_string(fileSize) + " bytes)";
  }
  if (fileSize < size || size % 8 != 0) return "a damaged lexicon index (longer than it says)";
  std::uint32_t trees = reader.get32(kTreeCountAt);
  if (trees == 0 || trees > static_cast<std::uint32_t>(maxWordLength) ||
      reader.get32(kArrayCountAt) != kLexiconArrays + kTreeArrays * trees ||
      kDirectoryAt + 16 * (kLexiconArrays + kTreeArrays * trees) > size) {
    return "a damaged lexicon index (a wrong number of trees or arrays)";
  }
  if (reader.get64(kChecksumAt) !=
      lexiconIndexChecksum(bytes + kChecksumFrom, size - kChecksumFrom)) {
    return "a damaged lexicon index (its checksum does not match)";
  }
  return "";
}

// Points the arrays of tree `t` into the bytes; false when one is outside.
bool takeTree(const IndexReader& reader, std::size_t t, LexiconTree* tree) {
  std::size_t first = kLexiconArrays + kTreeArrays * t;
  return reader.take(first, &tree->nodes) && reader.take(first + 1, &tree->positionLetters) &&
         reader.take(first + 2, &tree->classes) && reader.take(first + 3, &tree->edges) &&
         reader.take(first + 4, &tree->logPriors) && reader.take(first + 5, &tree->priors) &&
         reader.take(first + 6, &tree->nodePrior);
}

// Points the arrays of *lexicon into checked bytes; false when one is
// outside them.
bool takeArrays(const IndexReader& reader, Lexicon* lexicon) {
  LexiconArray<std::uint32_t> lengths;
  if (!reader.take(0, &lexicon->text) || !reader.take(1, &lexicon->wordAt) ||
      !reader.take(2, &lexicon->logPriors) || !reader.take(3, &lexicon->wordPrior) ||
      !reader.take(4, &lengths) || lengths.size() != reader.get32(kTreeCountAt)) {
    return false;
  }
  lexicon->trees.resize(lengths.size());
  for (std::size_t t = 0; t < lengths.size(); ++t) {
    if (lengths[t] > static_cast<std::uint32_t>(maxWordLength)) return false;
    lexicon->trees[t].length = static_cast<int>(lengths[t]);
    if (!takeTree(reader, t, &lexicon->trees[t])) return false;
  }
  return true;
}

}  // namespace

std::uint64_t lexiconIndexChecksum(const unsigned char* bytes, std::size_t size) {
  // Four lanes, the k-th 8-byte number to lane k mod 4, so that the
  // multiplications of one lane wait for no other's.
  constexpr std::uint64_t kMultiplier = 0xff51afd7ed558ccdull;
  auto mix = [](std::uint64_t hash, std::uint64_t word) {
    hash = (hash ^ word) * kMultiplier;
    return hash ^ (hash >> 32);
  };
  std::uint64_t lanes[4] = {0x9e3779b97f4a7c15ull, 0x9e3779b97f4a7c16ull, 0x9e3779b97f4a7c17ull,
                            0x9e3779b97f4a7c18ull};
  auto wordAt = [bytes](std::size_t k) {
    std::uint64_t word;
    std::memcpy(&word, bytes + 8 * k, 8);
    return word;
  };
  std::size_t words = size / 8, k = 0;
  for (; k + 4 <= words; k += 4) {
    for (std::size_t lane = 0; lane < 4; ++lane) lanes[lane] = mix(lanes[lane], wordAt(k + lane));
  }
  for (; k < words; ++k) lanes[k % 4] = mix(lanes[k % 4], wordAt(k));
  return mix(mix(mix(lanes[0], lanes[1]), lanes[2]), lanes[3]);
}

bool startsAsLexiconIndex(const unsigned char* bytes, std::size_t size) {
  return size >= sizeof kLexiconIndexMagic &&
         std::memcmp(bytes, kLexiconIndexMagic, sizeof kLexiconIndexMagic) == 0;
}

std::vector<std::uint64_t> lexiconIndexBytes(const Lexicon& lexicon) {
  IndexWriter writer(kLexiconArrays + kTreeArrays * lexicon.trees.size());
  writer.add(lexicon.text);
  writer.add(lexicon.wordAt);
  writer.add(lexicon.logPriors);
  writer.add(lexicon.wordPrior);
  std::vector<std::uint32_t> lengths;
  for (const LexiconTree& tree : lexicon.trees) {
    lengths.push_back(static_cast<std::uint32_t>(tree.length));
  }
  writer.add(lengths.data(), lengths.size());
  for (const LexiconTree& tree : lexicon.trees) {
    writer.add(tree.nodes);
    writer.add(tree.positionLetters);
    writer.add(tree.classes);
    writer.add(tree.edges);
    writer.add(tree.logPriors);
    writer.add(tree.priors);
    writer.add(tree.nodePrior);
  }
  return writer.finish(static_cast<std::uint32_t>(lexicon.trees.size()));
}

bool viewLexiconIndex(const unsigned char* bytes, std::size_t size, Lexicon* lexicon,
                      std::string* fault) {
  *lexicon = Lexicon();
  *fault = headerFault(bytes, size);
  if (fault->empty() && !takeArrays(IndexReader(bytes, size), lexicon)) {
    *fault = "a damaged lexicon index (an array outside the file)";
  }
  if (fault->empty()) {
    std::string structure = lexiconFault(*lexicon);
    if (!structure.empty()) *fault = "a damaged lexicon index (" + structure + ")";
  }
  if (fault->empty()) return true;
  *lexicon = Lexicon();
  return false;
}

}  // namespace typosim
