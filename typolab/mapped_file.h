// A whole file's bytes held read-only: mapped where the system maps files
// (POSIX mmap), else read into memory of their own; aligned to at least 8
// either way, so that arrays laid at such offsets are read in place.
#ifndef TYPOSIM_TYPOLAB_MAPPED_FILE_H_
#define TYPOSIM_TYPOLAB_MAPPED_FILE_H_

#include <cstddef>
#include <memory>
#include <string>

namespace typosim {

class MappedFile {
 public:
  // The file `path`, or null with *fault saying why not (strerror's words).
  // Throws std::bad_alloc when memory (or address space) runs out.
  static std::shared_ptr<const MappedFile> open(const std::string& path, std::string* fault);
  // A copy of the `size` bytes at `bytes`, in memory of its own. Throws
  // std::bad_alloc when memory runs out.
  static std::shared_ptr<const MappedFile> copyOf(const void* bytes, std::size_t size);

  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile();

  const unsigned char* data() const { return data_; }
  std::size_t size() const { return size_; }

 private:
  MappedFile() = default;

  unsigned char* data_ = nullptr;
  std::size_t size_ = 0;
  bool mapped_ = false;  // else allocated by operator new
};

}  // namespace typosim

#endif  // TYPOSIM_TYPOLAB_MAPPED_FILE_H_
