// Typing one word through both models, as a hidden Markov chain.
#include "simulation/word_typing.h"

#include <cstring>
#include <iostream>

#include "models/keyboard_model.h"
#include "models/spelling_model.h"

namespace {

// "Current state:h,0 The next state: i,1" and the end of the line; state n
// is the final state.
void printTraceLine(const char* word, int current, int next, int n) {
  std::cout << "Current state:" << word[current] << ',' << current;
  if (next == n) {
    std::cout << " The next state: The final state" << std::endl;
  } else {
    std::cout << " The next state: " << word[next] << ',' << next << std::endl;
  }
}

// Types the letter of state `current` into output[typed]; returns whether
// that filled the buffer.
bool typeStateLetter(const char* word, int current, char* output, int typed, int sizeOfOutput) {
  char c = typeOneChar(word[current]);
  output[typed] = c;
  std::cout << "'" << c << "' pressed, ";
  if (typed + 1 > sizeOfOutput - 2) {
    std::cout << "The output buffer is out of space." << std::endl;
    return true;
  }
  return false;
}

}  // namespace

void typeOneWord(const char* word, char* output, bool traceOn, int sizeOfOutput) {
  int n = static_cast<int>(std::strlen(word));
  output[0] = '\0';
  if (n == 0) return;
  int current = drawInitialState(n);
  int typed = 0;
  bool finalReached = false;
  bool outOfSpace = false;
  while (!finalReached && !outOfSpace) {
    outOfSpace = typeStateLetter(word, current, output, typed, sizeOfOutput);
    typed = typed + 1;
    int next = drawNextState(n + 1, current);
    finalReached = (next == n);
    if (traceOn) printTraceLine(word, current, next, n);
    current = next;
  }
  output[typed] = '\0';
}
