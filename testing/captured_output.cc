// Capturing std::cout, in-process.
#include "testing/captured_output.h"

#include <iostream>

CapturedOutput::CapturedOutput() : saved_(std::cout.rdbuf(buffer_.rdbuf())) {}

CapturedOutput::~CapturedOutput() { std::cout.rdbuf(saved_); }
