// In-process tests that read their own scripts of keys and replies.
#include "testing/scripted_input.h"

#include "console/channels.h"
#include "console/console_input.h"

namespace typosim {

void throwEndOfInput() { throw EndOfInput(); }

void ScriptedInputTest::SetUp() { setEndOfInputHandler(throwEndOfInput); }

void ScriptedInputTest::TearDown() {
  useScriptedInput("");
  setEndOfInputHandler(nullptr);
}

}  // namespace typosim
