// One array of a lexicon: elements of its own, or elements kept elsewhere
// (a lexicon index mapped from its file) that it only reads in place.
#ifndef TYPOSIM_MODELS_LEXICON_ARRAY_H_
#define TYPOSIM_MODELS_LEXICON_ARRAY_H_

#include <cstddef>
#include <utility>
#include <vector>

namespace typosim {

template <typename T>
class LexiconArray {
 public:
  LexiconArray() = default;
  // Owns `elements` (not explicit: a built vector becomes the array).
  LexiconArray(std::vector<T> elements)
      : own_(std::move(elements)), data_(own_.data()), size_(own_.size()) {}
  // Reads the `size` elements at `data`, which must outlive the array.
  LexiconArray(const T* data, std::size_t size) : data_(data), size_(size) {}

  LexiconArray(const LexiconArray& other) { *this = other; }
  LexiconArray(LexiconArray&& other) noexcept { *this = std::move(other); }
  LexiconArray& operator=(const LexiconArray& other) {
    if (this == &other) return *this;
    own_ = other.own_;
    data_ = other.owns() ? own_.data() : other.data_;
    size_ = other.size_;
    return *this;
  }
  LexiconArray& operator=(LexiconArray&& other) noexcept {
    if (this == &other) return *this;
    bool owned = other.owns();
    own_ = std::move(other.own_);
    data_ = owned ? own_.data() : other.data_;
    size_ = other.size_;
    other.own_.clear();
    other.data_ = nullptr;
    other.size_ = 0;
    return *this;
  }

  const T* data() const { return data_; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const T& operator[](std::size_t i) const { return data_[i]; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + size_; }

 private:
  bool owns() const { return data_ != nullptr && data_ == own_.data(); }

  std::vector<T> own_;
  const T* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace typosim

#endif  // TYPOSIM_MODELS_LEXICON_ARRAY_H_
