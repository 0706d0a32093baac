// A mapped file's bytes, whole and unchanged after parts of them are
// released, at every alignment and size of the part released.
#include "typolab/mapped_file.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "testing/temp_folder.h"

namespace typosim {

namespace {

TEST(MappedFileTest, ReleasedBytesReadBackTheSame) {
  TempFolder folder;
  ASSERT_NE(folder.path(), "");
  std::string content;
  for (int i = 0; i < 5 * 4096 + 123; ++i) content += static_cast<char>(i * 7 % 251);
  ASSERT_TRUE(writeFile(folder.file("bytes"), content));
  std::string fault;
  std::shared_ptr<const MappedFile> file = MappedFile::open(folder.file("bytes"), &fault);
  ASSERT_NE(file, nullptr) << fault;
  ASSERT_EQ(file->size(), content.size());
  struct Part {
    std::size_t offset, size;
  };
  // Within one page, across pages, whole pages, to the end, all of it.
  for (Part part : {Part{5, 100}, Part{4000, 5000}, Part{4096, 8192},
                    Part{9000, content.size() - 9000}, Part{0, content.size()}}) {
    file->release(part.offset, part.size);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file->data()), file->size()), content)
        << part.offset << " " << part.size;
  }
  std::shared_ptr<const MappedFile> copy = MappedFile::copyOf(content.data(), content.size());
  copy->release(0, content.size());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(copy->data()), copy->size()), content);
}

}  // namespace

}  // namespace typosim
