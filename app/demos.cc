// The model demonstrations of K and S: every table entry on a labelled line,
// every table followed by its sum.
#include <cstring>
#include <iostream>
#include <vector>

#include "app/commands.h"
#include "app/program_draws.h"
#include "console/channels.h"
#include "console/number_format.h"
#include "models/alphabet.h"
#include "models/keyboard_model.h"
#include "models/parameters.h"
#include "models/probability_table.h"
#include "models/spelling_model.h"

namespace typosim {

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
void printKeyboardTable(char s) {
  double prTable[alphabetSize];
  buildKeyboardPrTable(programDraws().parameters, s, prTable);
  std::cout << "Probability distribution regarding " << std::endl;
  std::cout << "all possible resulting characters when trying to type " << s << std::endl;
  for (int i = 0; i < alphabetSize; ++i) {
    std::cout << "\tPr[Char=" << alphabet[i] << "|State=" << s << "]=" << formatNumber(prTable[i])
              << std::endl;
  }
  double sum = sumOfPrTable(prTable, alphabetSize);
  std::cout << "The sum of probability distribution over " << std::endl;
  std::cout << "all possible resulting characters when trying to type '" << std::endl;
  std::cout << s << "' has been verified as " << formatNumber(sum) << std::endl << std::endl;
  pause();
}

// The transition table from state i of `word` (its letters and '_' for the
// final state, `size` states in all), its sum, and a pause.
void printTransitionTable(const char* word, int size, int i) {
  std::vector<double> transitionPrTable(size);
  std::cout << "Probability distribution over " << std::endl;
  std::cout << "all possible next states given that the current state is " << word[i] << std::endl;
  buildTransitionPrTable(programDraws().parameters, transitionPrTable.data(), size, i);
  for (int j = 0; j < size; ++j) {
    std::cout << "\tPr[NextState=" << word[j] << "|CurrentState=" << word[i]
              << "]=" << formatNumber(transitionPrTable[j]) << std::endl;
  }
  double sum = sumOfPrTable(transitionPrTable.data(), size);
  std::cout << "The sum of probabilities over " << std::endl;
  std::cout << "all possible next states given that CurrentState=" << word[i] << std::endl;
  std::cout << "is verified as " << formatNumber(sum) << std::endl << std::endl;
  pause();
}

// The banner of one demonstration word, then the tables of its letters.
void demonstrateTransitions(const char* firstBannerLine, const char* word) {
  const char* const lines[] = {
      firstBannerLine, "Show the transition probabilities when spelling the word.", bannerAsterisks,
      "Demonstrate transition probabilities from current state to the next state.",
      "We use special character '_' to represent the special final state F."};
  printBannerBox(lines, 5);
  pause();
  int size = static_cast<int>(std::strlen(word));
  for (int i = 0; i <= size - 2; ++i) printTransitionTable(word, size, i);
}

}  // namespace

void keyboardModelDemo() {
  const char* const lines[] = {"Test the correctness of the keyboard model implementation, and",
                               "show the probabilities of generating (touching) various characters",
                               "when mentally you are in a state of trying to type something."};
  printBannerBox(lines, 3);
  pause();
  for (int i = 0; i < alphabetSize; ++i) printKeyboardTable(alphabet[i]);
  std::cout << std::endl << std::endl;
}

void transitionDemo() {
  demonstrateTransitions("Consider the 3-character word \"his\" ", "his_");
  demonstrateTransitions("Consider the 5-character word \"right\" ", "right_");
}

void initialStateDemo() {
  const char* const lines[] = {
      "Consider the 3-character word \"his\" ",
      "Demonstrate the probability distribution over the possible cognitive states",
      "after the transition from the special initial state I."};
  printBannerBox(lines, 3);
  pause();
  const char word[] = "his";
  const int n = static_cast<int>(std::strlen(word));
  std::vector<double> initialPrTable(n);
  buildInitialPrTable(programDraws().parameters, initialPrTable.data(), n);
  for (int i = 0; i < n; ++i) {
    std::cout << "\tPr[State=" << word[i] << "]=" << formatNumber(initialPrTable[i]) << std::endl;
  }
  double sum = sumOfPrTable(initialPrTable.data(), n);
  std::cout << "The sum of probability distribution over " << std::endl;
  std::cout << "all possible states after the first transition" << std::endl;
  std::cout << "has been verified as " << formatNumber(sum) << std::endl << std::endl;
  pause();
}

}  // namespace typosim
