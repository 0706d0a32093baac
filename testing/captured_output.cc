// Capturing std::cout, in-process.
#include "testing/captured_output.h"

#include <iostream>

namespace typosim {

CapturedOutput::CapturedOutput() : saved_(std::cout.rdbuf(buffer_.rdbuf())) {}

CapturedOutput::~CapturedOutput() { std::cout.rdbuf(saved_); }

}  // namespace typosim
