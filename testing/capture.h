// In-process test support: capture what the program prints, script what it
// reads, and start from the default parameters.
#ifndef TYPOSIM_TESTING_CAPTURE_H_
#define TYPOSIM_TESTING_CAPTURE_H_

#include <sstream>
#include <string>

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

// Puts the six model parameters back to their defaults.
void restoreDefaultParameters();

#endif  // TYPOSIM_TESTING_CAPTURE_H_
