// The program's fixed texts as a user sees them, for whole-program tests.
#include "testing/expected_texts.h"

namespace typosim {

namespace expected {

namespace {
// Built at run time before main, and menu() and banner() read it. Start-up order across source
// files is unspecified, so a namespace-scope constant in another file must not call those two
// functions; the two parameter displays use only literals and their arguments and may be called
// there.
const std::string stars52(52, '*');
}  // namespace

// The extern declarations in the header give these two const pointers external linkage; without
// them each would be private to this file.
const char* const notANumber = "That is not a number; the value stays as it was.\n";
const char* const unknownCommand = "[?? UNKNOWN COMMAND]:\n";

// Ends right after the prompt with no newline, so a transcript continues with the echoed key, as
// in menu() + "q\n".
std::string menu() {
  return "\n\n\n" + stars52 + "\n" + "**  MENU:(press a character to select an option)  **\n" +
         stars52 + "\n" +
         "Q. [QUIT]     Quit.\n"
         "\n"
         "*************\tDemos of the Models\t*********\n"
         "K. Keyboard model demo\n"
         "S. Spelling model demo\n"
         "A. Simulate typing of a character and a word\n"
         "B. Simulate typing of Talvo vision statements\n"
         "\n"
         "*************\tSetting Parameters\t*********\n"
         "X. Reset the parameters of the spelling model\n"
         "Y. Reset the parameters of the keyboard model\n"
         "Z. Display the current parameter values\n" +
         stars52 + "\n\nYour choice is: ";
}

// Covers both sides of the key wait: the text up to "continue." comes before the key, the newline
// and the stars after it. A run whose input ends at that wait stops at "continue.", so such a test
// must spell the text out.
std::string banner(const std::string& message) {
  return "\n" + message + " done.\nPress any key to continue.\n" + stars52 + "\n\n";
}

// Takes the values as text, so a test fixes the printed form too: "2", not "2.0".
std::string keyboardParameters(const std::string& hit, const std::string& miss,
                               const std::string& degree) {
  return "\nParameter values of the keyboard model:\n   P_hit  = " + hit + "\n   P_miss = " + miss +
         "\n   deg_kb = " + degree + "\n\n";
}

// P_repeat comes first although the dialog asks for P_moveOn: after the reply 0.7 the call is
// ("0.3", "0.7", "2").
std::string spellingParameters(const std::string& repeat, const std::string& moveOn,
                               const std::string& degree) {
  return "\nParameter values of the spelling model:\n   P_repeat  = " + repeat +
         "\n   P_moveOn  = " + moveOn + "\n   deg_sp = " + degree + "\n\n";
}

// A non-empty `notice` brings its own newline, so a rejected reply leaves an empty line before
// "Automatically". The reply itself does not appear, since input from a pipe is not echoed.
std::string spellingDialog(const std::string& notice, const std::string& repeat) {
  return "\nReset the parameters of the spelling model:\n\n"
         "Reset P_moveOn, the probability of moving on\n"
         "   from the current cognitive state to other states:\n"
         "P_moveOn = " +
         notice + "\nAutomatically reset P_repeat to 1-P_moveOn\nP_repeat = " + repeat +
         "\n\nDo you want to change the deg_sp? (y or n)\n";
}

std::string keyboardDialog(const std::string& notice, const std::string& miss) {
  return "\nReset the parameters of the keyboard model:\n\n"
         "Reset P_hit, the probability of hitting\n"
         "   the right character wanted on the keyboard:\n"
         "P_hit = " +
         notice + "\nAutomatically reset P_miss to 1-P_hit\nP_miss = " + miss +
         "\n\nDo you want to change the deg_kb? (y or n)\n";
}

// The blank before the first line break is part of the text and counts in whole-transcript
// comparisons.
std::string spellingDegreeQuestion() {
  return "Reset deg_sp, the power coefficient governing the probability of \n"
         "   skipping from the current cognitive state to other states:\n"
         "deg_sp = ";
}

std::string keyboardDegreeQuestion() {
  return "Reset deg_kb, the power coefficient governing the probability of \n"
         "   skipping from the current cognitive state to other states:\n"
         "deg_kb = ";
}

std::string withoutCarriageReturns(const std::string& text) {
  std::string result;
  for (size_t i = 0; i < text.size(); ++i) {
    // Only a '\r' directly before '\n' is dropped: "a\r\r\nb" becomes "a\r\nb". The bound test
    // comes before the look ahead, so a '\r' at the very end is kept.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    result += text[i];
  }
  return result;
}

}  // namespace expected

}  // namespace typosim
