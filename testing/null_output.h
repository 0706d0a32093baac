// Console output thrown away, for fuzzers and benchmarks that only want the
// work done.
#ifndef TYPOSIM_TESTING_NULL_OUTPUT_H_
#define TYPOSIM_TESTING_NULL_OUTPUT_H_

#include <iostream>
#include <streambuf>

namespace typosim {

// A stream buffer that accepts every byte and keeps none.
class NullBuffer : public std::streambuf {
 protected:
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

// Sends std::cout to a null buffer for as long as it lives.
class ConsoleDiscarded {
 public:
  ConsoleDiscarded() : saved_(std::cout.rdbuf(&nullBuffer_)) {}
  ~ConsoleDiscarded() { std::cout.rdbuf(saved_); }
  ConsoleDiscarded(const ConsoleDiscarded&) = delete;
  ConsoleDiscarded& operator=(const ConsoleDiscarded&) = delete;

 private:
  NullBuffer nullBuffer_;
  std::streambuf* saved_;
};

}  // namespace typosim

#endif  // TYPOSIM_TESTING_NULL_OUTPUT_H_
