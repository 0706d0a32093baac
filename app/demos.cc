// The model demonstrations of K and S: every table entry on a labelled line,
// every table followed by its sum.
#include <cstring>
#include <iostream>

#include "app/commands.h"
#include "console/channels.h"
#include "console/number_format.h"
#include "models/keyboard_model.h"
#include "models/spelling_model.h"

namespace {

const char* const bannerAsterisks = "*********************************************************";

// Two empty lines, then the lines between two lines of asterisks.
void printBannerBox(const char* const lines[], int count) {
  std::cout << std::endl << std::endl << bannerAsterisks << std::endl;
  for (int i = 0; i < count; ++i) std::cout << lines[i] << std::endl;
  std::cout << bannerAsterisks << std::endl;
}

// An empty line, the prompt, then any key continues.
void pause() {
  std::cout << std::endl << "Press space to continue." << std::endl;
  readKey();
}

// The table of one wanted letter s, its sum, and a pause.
void printKeyboardTable(const char* asciiMap, char s) {
  double sum = 0.0;
  std::cout << "Probability distribution regarding " << std::endl;
  std::cout << "all possible resulting characters when trying to type " << s << std::endl;
  for (int i = 0; i < 26; ++i) {
    char c = asciiMap[i];
    double v = prCharGivenState(c, s);
    std::cout << "\tPr[Char=" << c << "|State=" << s << "]=" << formatNumber(v) << std::endl;
    sum = sum + v;
  }
  std::cout << "The sum of probability distribution over " << std::endl;
  std::cout << "all possible resulting characters when trying to type '" << std::endl;
  std::cout << s << "' has been verified as " << formatNumber(sum) << std::endl << std::endl;
  pause();
}

// The transition table from state i of `word` (its letters and '_' for the
// final state), its sum, and a pause.
void printTransitionTable(const char* word, int size, int i, double* transitionPrTable) {
  std::cout << "Probability distribution over " << std::endl;
  std::cout << "all possible next states given that the current state is " << word[i] << std::endl;
  double sum = 0.0;
  getTransitionPrTable(transitionPrTable, size, i);
  for (int j = 0; j < size; ++j) {
    std::cout << "\tPr[NextState=" << word[j] << "|CurrentState=" << word[i]
              << "]=" << formatNumber(transitionPrTable[j]) << std::endl;
    sum = sum + transitionPrTable[j];
  }
  std::cout << "The sum of probabilities over " << std::endl;
  std::cout << "all possible next states given that CurrentState=" << word[i] << std::endl;
  std::cout << "is verified as " << formatNumber(sum) << std::endl << std::endl;
  pause();
}

// The banner of one demonstration word, then the tables of its letters.
void demonstrateTransitions(const char* firstBannerLine, const char* word,
                            double* transitionPrTable) {
  const char* const lines[] = {
      firstBannerLine, "Show the transition probabilities when spelling the word.", bannerAsterisks,
      "Demonstrate transition probabilities from current state to the next state.",
      "We use special character '_' to represent the special final state F."};
  printBannerBox(lines, 5);
  pause();
  int size = static_cast<int>(std::strlen(word));
  for (int i = 0; i <= size - 2; ++i) printTransitionTable(word, size, i, transitionPrTable);
}

}  // namespace

void keyboardModelDemo() {
  const char asciiMap[27] = "abcdefghijklmnopqrstuvwxyz";
  const char* const lines[] = {"Test the correctness of the keyboard model implementation, and",
                               "show the probabilities of generating (touching) various characters",
                               "when mentally you are in a state of trying to type something."};
  printBannerBox(lines, 3);
  pause();
  for (int i = 0; i < 26; ++i) printKeyboardTable(asciiMap, asciiMap[i]);
  std::cout << std::endl << std::endl;
}

void transitionDemo() {
  double transitionPrTable[4];
  demonstrateTransitions("Consider the 3-character word \"his\" ", "his_", transitionPrTable);
  double rightTransitionPrTable[6];
  demonstrateTransitions("Consider the 5-character word \"right\" ", "right_",
                         rightTransitionPrTable);
}

void initialStateDemo() {
  const char* const lines[] = {
      "Consider the 3-character word \"his\" ",
      "Demonstrate the probability distribution over the possible cognitive states",
      "after the transition from the special initial state I."};
  printBannerBox(lines, 3);
  pause();
  const char word[] = "his";
  const int n = 3;
  double initialPrTable[n];
  double sum = 0.0;
  getInitialPrTable(initialPrTable, n);
  for (int i = 0; i < n; ++i) {
    std::cout << "\tPr[State=" << word[i] << "]=" << formatNumber(initialPrTable[i]) << std::endl;
    sum = sum + initialPrTable[i];
  }
  std::cout << "The sum of probability distribution over " << std::endl;
  std::cout << "all possible states after the first transition" << std::endl;
  std::cout << "has been verified as " << formatNumber(sum) << std::endl << std::endl;
  pause();
}
