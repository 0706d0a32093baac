// The typing commands: A types a character and a word ten times each, B
// types the article twice into two corrupted message files.
#include <iostream>

#include "app/article_files.h"
#include "app/commands.h"
#include "app/parameter_dialogs.h"
#include "app/program_draws.h"
#include "console/channels.h"
#include "console/replies.h"
#include "models/typist_draws.h"
#include "simulation/article_corruption.h"
#include "simulation/capacities.h"
#include "simulation/word_typing.h"

namespace typosim {

namespace {

// The A command's buffers keep their contents from one A command to the next.
// The word replied holds 20 characters and a NUL; the typed word's buffer
// has one character more than the capacity it hands to typeOneWord.
const int replyWordSize = 21;
const int typedWordSize = wordCapacity + 1;
char charToType = 'a';
char word[replyWordSize] = "";
char output[typedWordSize] = "";

// The result line of one pass, between an empty line and two empty lines.
void printResultLine(int pass, const char* typed, const char* wanted) {
  std::cout << std::endl
            << "[" << pass << "]: get \"" << typed << "\" while trying to type \"" << wanted << "\""
            << std::endl
            << std::endl
            << std::endl;
}

void typeCharacterTenTimes() {
  std::cout << std::endl << "Now give me a character to type for 10 times:";
  readCharReply(charToType);
  for (int pass = 1; pass <= 10; ++pass) {
    const char typed[2] = {typeOneChar(programDraws(), charToType), '\0'};
    const char wanted[2] = {charToType, '\0'};
    printResultLine(pass, typed, wanted);
  }
}

void typeWordTenTimes() {
  std::cout << std::endl << "Now give me a word (upto 20 characters) to type (10 times):";
  readWordReply(word, sizeof word);
  for (int pass = 1; pass <= 10; ++pass) {
    typeOneWord(programDraws(), word, output, /*traceOn=*/true, wordCapacity);
    printResultLine(pass, output, word);
  }
}

}  // namespace

void simulateCharAndWordTyping() {
  displayKeyboardParameters();
  displaySpellingParameters();
  typeCharacterTenTimes();
  typeWordTenTimes();
}

void simulateArticleTyping() {
  displayKeyboardParameters();
  displaySpellingParameters();
  std::cout << std::endl << "[Now typing the whole Talvo vision article twice]:" << std::endl;
  std::cout << std::endl << "Press any key to continue" << std::endl;
  readKey();
  std::cout << "[_1_CorruptedTalvoVision1.txt]" << std::endl;
  typeArticle(programDraws(), firstCorruptedFileName, articleFileName, /*traceOn=*/false);
  std::cout << std::endl << "[Now typing the whole Talvo vision article into]:" << std::endl;
  std::cout << "[_2_CorruptedTalvoVision1.txt]" << std::endl;
  typeArticle(programDraws(), secondCorruptedFileName, articleFileName, /*traceOn=*/false);
}

}  // namespace typosim
