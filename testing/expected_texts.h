// The program's fixed texts as a user sees them, built independently of the
// program's code, for whole-program tests.
#ifndef TYPOSIM_TESTING_EXPECTED_TEXTS_H_
#define TYPOSIM_TESTING_EXPECTED_TEXTS_H_

#include <string>

namespace typosim {

namespace expected {

// The menu, from its three opening empty lines to the prompt "Your choice is: ".
std::string menu();

// The closing banner with `message`, after its key.
std::string banner(const std::string& message);

// The six lines of each parameter display; the values as printed.
std::string keyboardParameters(const std::string& hit, const std::string& miss,
                               const std::string& degree);
std::string spellingParameters(const std::string& repeat, const std::string& moveOn,
                               const std::string& degree);

// The spelling (X) or keyboard (Y) reset dialog, up to the y/n question.
// `notice` is printed right after the number reply (empty when it was read).
std::string spellingDialog(const std::string& notice, const std::string& repeat);
std::string keyboardDialog(const std::string& notice, const std::string& miss);
// What a dialog prints after the answer "y", up to the degree reply.
std::string spellingDegreeQuestion();
std::string keyboardDegreeQuestion();

extern const char* const notANumber;  // the notice line for a bad reply, with its newline

// The rejection of an unknown key.
extern const char* const unknownCommand;

// Turns every "\r\n" into "\n", as a terminal's output translation undoes.
std::string withoutCarriageReturns(const std::string& text);

}  // namespace expected

}  // namespace typosim

#endif  // TYPOSIM_TESTING_EXPECTED_TEXTS_H_
