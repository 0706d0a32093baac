// Mapping a file read-only, or reading it whole where mmap is missing.
#include "typolab/mapped_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#define TYPOSIM_HAS_MMAP 1
#else
#define TYPOSIM_HAS_MMAP 0
#endif

namespace typosim {

namespace {

#if !TYPOSIM_HAS_MMAP
// Reads `size` bytes of `descriptor` into `into`; false on a failed or
// short read (errno set, 0 when the file was shorter).
bool readWhole(int descriptor, unsigned char* into, std::size_t size) {
  // read may return fewer bytes than asked for, so the loop goes on from `done`: of 10 bytes, a
  // first read of 6 leaves 4 to be read at into + 6.
  std::size_t done = 0;
  while (done < size) {
    ssize_t got = ::read(descriptor, into + done, size - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      // A read of 0 bytes means the end came before `size`. It leaves errno as it was, so errno is
      // cleared here for errorText to tell this case from a system error.
      if (got == 0) errno = 0;
      return false;
    }
    done += static_cast<std::size_t>(got);
  }
  return true;
}

std::string errorText(int error) {
  return error == 0 ? "the file changed while read" : std::strerror(error);
}
#endif

}  // namespace

// *fault must be empty on entry: the end of the function takes text in it as the sign of failure.
// An empty file is no failure here and comes back with null data and size 0.
std::shared_ptr<const MappedFile> MappedFile::open(const std::string& path, std::string* fault) {
  int descriptor = ::open(path.c_str(), O_RDONLY);
  if (descriptor < 0) {
    *fault = std::strerror(errno);
    return nullptr;
  }
  std::shared_ptr<MappedFile> file(new MappedFile());
  struct stat status;
  if (::fstat(descriptor, &status) != 0) {
    *fault = std::strerror(errno);
  } else if (status.st_size == 0) {
    // Nothing to map: an empty file, refused by its reader.
  } else {
    file->size_ = static_cast<std::size_t>(status.st_size);
#if TYPOSIM_HAS_MMAP
    void* mapped = ::mmap(nullptr, file->size_, PROT_READ, MAP_PRIVATE, descriptor, 0);
    // Running out of memory is thrown, while other mapping failures become text in *fault. errno
    // is tested before close, which could change it.
    if (mapped == MAP_FAILED && errno == ENOMEM) {
      ::close(descriptor);
      throw std::bad_alloc();
    }
    if (mapped == MAP_FAILED) {
      *fault = std::strerror(errno);
    } else {
      file->data_ = static_cast<unsigned char*>(mapped);
      // The mapping outlives its descriptor, so the close below leaves the bytes readable. This
      // flag makes the destructor unmap them.
      file->mapped_ = true;
    }
#else
    file->data_ = static_cast<unsigned char*>(::operator new(file->size_, std::nothrow));
    if (file->data_ == nullptr) {
      ::close(descriptor);
      throw std::bad_alloc();
    }
    if (!readWhole(descriptor, file->data_, file->size_)) *fault = errorText(errno);
#endif
  }
  ::close(descriptor);
  if (!fault->empty()) return nullptr;
  return file;
}

std::shared_ptr<const MappedFile> MappedFile::copyOf(const void* bytes, std::size_t size) {
  std::shared_ptr<MappedFile> file(new MappedFile());
  if (size == 0) return file;
  // The size is set only once the allocation has succeeded; if it throws, `file` is freed while
  // still empty.
  file->data_ = static_cast<unsigned char*>(::operator new(size));
  file->size_ = size;
  std::memcpy(file->data_, bytes, size);
  return file;
}

MappedFile::~MappedFile() {
#if TYPOSIM_HAS_MMAP
  // A mapping must be undone by munmap with its full length, never by operator delete. An object
  // without data falls through to operator delete, which accepts null.
  if (mapped_) {
    ::munmap(data_, size_);
    return;
  }
#endif
  ::operator delete(data_);
}

}  // namespace typosim
