// Typing one word through both models, as a hidden Markov chain.
#include "simulation/word_typing.h"

#include <cstring>

#include "console/console_line.h"

namespace typosim {

namespace {

// "Current state:h,0 The next state: i,1" and the end of the line; state n
// is the final state.
void printTraceLine(const char* word, int current, int next, int n) {
  ConsoleLine line;
  appendText(line, "Current state:");
  appendChar(line, word[current]);
  appendChar(line, ',');
  appendInt(line, current);
  if (next == n) {
    appendText(line, " The next state: The final state");
  } else {
    appendText(line, " The next state: ");
    appendChar(line, word[next]);
    appendChar(line, ',');
    appendInt(line, next);
  }
  endConsoleLine(line);
}

// Types the letter of state `current` into output[typed]; returns whether
// that filled the buffer.
bool typeStateLetter(DrawState& draws, const char* word, int current, char* output, int typed,
                     int sizeOfOutput) {
  char c = typeOneChar(draws, word[current]);
  output[typed] = c;
  ConsoleLine line;
  appendChar(line, '\'');
  appendChar(line, c);
  appendText(line, "' pressed, ");
  if (typed + 1 > sizeOfOutput - 2) {
    appendText(line, "The output buffer is out of space.");
    endConsoleLine(line);
    return true;
  }
  sendConsoleText(line);
  return false;
}

}  // namespace

void typeOneWord(DrawState& draws, const char* word, char* output, bool traceOn, int sizeOfOutput) {
  int n = static_cast<int>(std::strlen(word));
  output[0] = '\0';
  if (n == 0) return;
  int current = drawInitialState(draws, n);
  int typed = 0;
  bool finalReached = false;
  bool outOfSpace = false;
  while (!finalReached && !outOfSpace) {
    outOfSpace = typeStateLetter(draws, word, current, output, typed, sizeOfOutput);
    typed = typed + 1;
    int next = drawNextState(draws, n + 1, current);
    finalReached = (next == n);
    if (traceOn) printTraceLine(word, current, next, n);
    current = next;
  }
  output[typed] = '\0';
}

}  // namespace typosim
