// In-process test support: capture std::cout, restore the parameters.
#include "testing/capture.h"

#include <iostream>

#include "console/channels.h"
#include "models/parameters.h"

// Swaps global state for a test and puts it back: the buffer of std::cout for an object's
// lifetime, the parameters and the end-of-input handler around each scripted test.
CapturedOutput::CapturedOutput() : saved_(std::cout.rdbuf(buffer_.rdbuf())) {}

CapturedOutput::~CapturedOutput() { std::cout.rdbuf(saved_); }

void restoreDefaultParameters() { modelParameters = defaultModelParameters; }

void throwEndOfInput() { throw EndOfInput(); }

void ScriptedInputTest::SetUp() {
  restoreDefaultParameters();
  setEndOfInputHandler(throwEndOfInput);
}

void ScriptedInputTest::TearDown() {
  restoreDefaultParameters();
  useScriptedInput("");
  setEndOfInputHandler(nullptr);
}

// Solves seed * 214013 + 2531011 = k << 16 modulo 2^32. The odd multiplier has an inverse, whose
// correct low bits double each round from 3, passing 32.
std::uint32_t seedForFirstDraw(int k) {
  const std::uint32_t multiplier = 214013u;
  std::uint32_t inverse = multiplier;
  for (int i = 0; i < 5; ++i) inverse *= 2u - multiplier * inverse;
  return ((static_cast<std::uint32_t>(k) << 16) - 2531011u) * inverse;
}
