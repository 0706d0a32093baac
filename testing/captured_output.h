// Capturing what the program prints on std::cout, in-process.
#ifndef TYPOSIM_TESTING_CAPTURED_OUTPUT_H_
#define TYPOSIM_TESTING_CAPTURED_OUTPUT_H_

#include <sstream>
#include <streambuf>
#include <string>

namespace typosim {

// While alive, everything written to std::cout goes to text() instead.
class CapturedOutput {
 public:
  CapturedOutput();
  ~CapturedOutput();
  CapturedOutput(const CapturedOutput&) = delete;
  CapturedOutput& operator=(const CapturedOutput&) = delete;
  std::string text() const { return buffer_.str(); }

 private:
  std::ostringstream buffer_;
  std::streambuf* saved_;
};

}  // namespace typosim

#endif  // TYPOSIM_TESTING_CAPTURED_OUTPUT_H_
