// In-process test support: capture what the program prints, script what it
// reads, and start from the default parameters.
#ifndef TYPOSIM_TESTING_CAPTURE_H_
#define TYPOSIM_TESTING_CAPTURE_H_

#include <cstdint>
#include <sstream>
#include <string>

#include "gtest/gtest.h"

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

// Thrown at the end of a script by the handler that ScriptedInputTest
// installs, so that a test can run a dialog to its last key.
struct EndOfInput {};
[[noreturn]] void throwEndOfInput();

// A fixture whose tests read their own scripts (useScriptedInput); the end of
// a script throws EndOfInput. The parameters start and end at the defaults.
class ScriptedInputTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// A seed whose first draw is k (0 <= k <= 32767): the state k << 16 taken one
// generator step back, the multiplier being odd and so invertible mod 2^32.
std::uint32_t seedForFirstDraw(int k);

#endif  // TYPOSIM_TESTING_CAPTURE_H_
