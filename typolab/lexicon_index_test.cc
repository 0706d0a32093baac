// The lexicon index: read back, it holds the very arrays of the lexicon it
// was written from; every truncation, every changed byte, another version
// or byte order and a consistent but broken structure are refused.
#include "typolab/lexicon_index.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "models/lexicon.h"
#include "typolab/mapped_file.h"

namespace typosim {

namespace {

Lexicon builtLexicon(bool counted) {
  Lexicon lexicon;
  std::vector<std::pair<std::string, double>> entries = {
      {"his", 3}, {"this", 40}, {"hiss", 2}, {"hs", 1}, {"a", 8}, {"vocabulary", 5}, {"his", 1}};
  if (!counted) {
    for (auto& entry : entries) entry.second = 1.0;
  }
  buildLexicon(entries, &lexicon);
  return lexicon;
}

// The index of `lexicon` as bytes of their own (aligned as a mapping is).
std::vector<unsigned char> indexBytes(const Lexicon& lexicon) {
  std::vector<std::uint64_t> words = lexiconIndexBytes(lexicon);
  std::vector<unsigned char> bytes(words.size() * 8);
  std::memcpy(bytes.data(), words.data(), bytes.size());
  return bytes;
}

// viewLexiconIndex over a copy of `bytes`: "" when it took them, else its fault.
std::string viewFault(const std::vector<unsigned char>& bytes, Lexicon* lexicon) {
  std::shared_ptr<const MappedFile> copy = MappedFile::copyOf(bytes.data(), bytes.size());
  std::string fault;
  bool viewed = viewLexiconIndex(copy->data(), copy->size(), lexicon, &fault);
  EXPECT_EQ(viewed, fault.empty());
  lexicon->storage = copy;
  return fault;
}

template <typename T>
void expectSameArray(const LexiconArray<T>& read, const LexiconArray<T>& built) {
  ASSERT_EQ(read.size(), built.size());
  if (read.empty()) return;  // memcmp takes no null pointer, even for 0 bytes
  EXPECT_EQ(std::memcmp(read.data(), built.data(), read.size() * sizeof(T)), 0);
}

TEST(LexiconIndexTest, ReadsBackTheArraysItWasWrittenFrom) {
  for (bool counted : {false, true}) {
    SCOPED_TRACE(counted ? "counted" : "uniform");
    Lexicon built = builtLexicon(counted);
    Lexicon read;
    ASSERT_EQ(viewFault(indexBytes(built), &read), "");
    ASSERT_EQ(read.wordCount(), built.wordCount());
    for (int w = 0; w < built.wordCount(); ++w) {
      EXPECT_STREQ(read.word(w), built.word(w));
      EXPECT_EQ(read.logPrior(w), built.logPrior(w));
    }
    expectSameArray(read.logPriors, built.logPriors);
    expectSameArray(read.wordPrior, built.wordPrior);
    ASSERT_EQ(read.trees.size(), built.trees.size());
    for (std::size_t t = 0; t < built.trees.size(); ++t) {
      const LexiconTree& a = read.trees[t];
      const LexiconTree& b = built.trees[t];
      EXPECT_EQ(a.length, b.length);
      expectSameArray(a.nodes, b.nodes);
      expectSameArray(a.positionLetters, b.positionLetters);
      expectSameArray(a.classes, b.classes);
      expectSameArray(a.edges, b.edges);
      expectSameArray(a.logPriors, b.logPriors);
      expectSameArray(a.priors, b.priors);
      expectSameArray(a.nodePrior, b.nodePrior);
    }
    // The same lexicon gives the same bytes: nothing unset is written.
    EXPECT_EQ(indexBytes(read), indexBytes(built));
  }
}

// The bits of an ending class and an edge where formats.md says they are.
TEST(LexiconIndexTest, LaysClassesAndEdgesAsDocumented) {
  EndingClass ending{};
  ending.firstEdge = 7;
  ending.edgeCount = 26;
  ending.lettersAt = 5;
  ending.position = 99;
  std::uint32_t classWords[2];
  std::memcpy(classWords, &ending, 8);
  EXPECT_EQ(classWords[0], 7u | (26u << 27));
  EXPECT_EQ(classWords[1], 5u | (99u << 25));
  EndingEdge edge{};
  edge.letter = 25;
  edge.target = 9;
  std::uint32_t edgeWord;
  std::memcpy(&edgeWord, &edge, 4);
  EXPECT_EQ(edgeWord, 25u | (9u << 5));
}

// Whatever was cut off or changed, the index is refused: by its size, its
// directory or its checksum (every byte past the first 32 is summed; the
// first 32 are checked field by field).
TEST(LexiconIndexTest, RefusesEveryTruncationAndEveryChangedByte) {
  std::vector<unsigned char> bytes = indexBytes(builtLexicon(true));
  Lexicon lexicon;
  for (std::size_t size = 0; size < bytes.size(); ++size) {
    std::vector<unsigned char> cut(bytes.begin(), bytes.begin() + size);
    std::string fault = viewFault(cut, &lexicon);
    EXPECT_NE(fault, "") << size;
    EXPECT_EQ(lexicon.wordCount(), 0);
    if (size >= 40) {
      EXPECT_EQ(fault, "a truncated lexicon index (" + std::to_string(size) + " of its " +
                           std::to_string(bytes.size()) + " bytes)");
    }
  }
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    for (unsigned char flip : {0x01, 0x80}) {
      std::vector<unsigned char> changed = bytes;
      changed[at] ^= flip;
      EXPECT_NE(viewFault(changed, &lexicon), "") << at << " " << int(flip);
    }
  }
  std::vector<unsigned char> longer = bytes;
  longer.resize(bytes.size() + 8, 0);
  EXPECT_EQ(viewFault(longer, &lexicon), "a damaged lexicon index (longer than it says)");
}

TEST(LexiconIndexTest, NamesWhatItCannotRead) {
  std::vector<unsigned char> bytes = indexBytes(builtLexicon(false));
  struct Case {
    std::size_t at;
    std::vector<unsigned char> replaced;
    std::string fault;
  };
  const Case cases[] = {
      {0, {'T'}, "not a lexicon index"},
      {8,
       {1, 0, 0, 0},
       "a lexicon index of format version 1, not the version 3 this typolab reads"},
      {12, {1, 2, 3, 4}, "a lexicon index of another byte order than this machine's"},
      {32, {0, 0, 0, 0}, "a damaged lexicon index (a wrong number of trees or arrays)"},
      {32, {100, 0, 0, 0}, "a damaged lexicon index (a wrong number of trees or arrays)"},
  };
  for (const Case& c : cases) {
    std::vector<unsigned char> changed = bytes;
    std::memcpy(&changed[c.at], c.replaced.data(), c.replaced.size());
    Lexicon lexicon;
    EXPECT_EQ(viewFault(changed, &lexicon), c.fault);
  }
}

// Resums an index whose bytes were changed on purpose.
void reseal(std::vector<unsigned char>* bytes) {
  std::uint64_t sum = lexiconIndexChecksum(bytes->data() + 32, bytes->size() - 32);
  std::memcpy(bytes->data() + 24, &sum, 8);
}

// With a checksum that matches, an array outside the file or a structure
// the corrector could not walk is still refused.
TEST(LexiconIndexTest, RefusesABrokenIndexWhoseChecksumMatches) {
  std::vector<unsigned char> bytes = indexBytes(builtLexicon(true));
  Lexicon lexicon;
  struct Case {
    std::size_t at;  // a 64-bit field
    std::uint64_t value;
    std::string fault;
  };
  std::uint64_t size = bytes.size();
  const Case cases[] = {
      {40, size, "a damaged lexicon index (an array outside the file)"},  // text's offset
      {40, 44, "a damaged lexicon index (an array outside the file)"},    // unaligned
      {48, size, "a damaged lexicon index (an array outside the file)"},  // text's count
      {40 + 16 * 5 + 8, 1, "a damaged lexicon index (tree 0: node 0 with children out of place)"},
  };
  for (const Case& c : cases) {
    std::vector<unsigned char> changed = bytes;
    std::memcpy(&changed[c.at], &c.value, 8);
    reseal(&changed);
    EXPECT_EQ(viewFault(changed, &lexicon), c.fault) << c.at;
  }
  Lexicon broken = builtLexicon(true);
  std::vector<std::int32_t> nodes(broken.trees[1].nodes.begin(), broken.trees[1].nodes.end());
  nodes[0] = 0;  // the root its own child
  broken.trees[1].nodes = std::move(nodes);
  EXPECT_EQ(viewFault(indexBytes(broken), &lexicon),
            "a damaged lexicon index (tree 1: node 0 with children out of place)");
}

}  // namespace

}  // namespace typosim
