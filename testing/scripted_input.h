// In-process tests that read their own scripts of keys and replies.
#ifndef TYPOSIM_TESTING_SCRIPTED_INPUT_H_
#define TYPOSIM_TESTING_SCRIPTED_INPUT_H_

#include "gtest/gtest.h"

namespace typosim {

// Thrown at the end of a script by the handler that ScriptedInputTest
// installs, so that a test can run a dialog to its last key.
struct EndOfInput {};
[[noreturn]] void throwEndOfInput();

// A fixture whose tests read their own scripts (useScriptedInput); the end of
// a script throws EndOfInput.
class ScriptedInputTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

}  // namespace typosim

#endif  // TYPOSIM_TESTING_SCRIPTED_INPUT_H_
