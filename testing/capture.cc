// In-process test support: capture std::cout, restore the parameters.
#include "testing/capture.h"

#include <iostream>

#include "models/models.h"

CapturedOutput::CapturedOutput() : saved_(std::cout.rdbuf(buffer_.rdbuf())) {}

CapturedOutput::~CapturedOutput() { std::cout.rdbuf(saved_); }

void restoreDefaultParameters() { modelParameters = {0.2, 0.8, 2.0, 0.6, 0.4, 2.0}; }
