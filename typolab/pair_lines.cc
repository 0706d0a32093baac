// The lines of pairs.
#include "typolab/pair_lines.h"

#include <algorithm>

namespace typosim {

namespace {

// What is wrong with one field of a pair, or an empty string.
std::string fieldFault(const std::string& field, bool lettersOnly) {
  if (field.empty()) return "an empty word";
  if (field.size() > static_cast<size_t>(maxWordLength)) {
    return "a word of more than " + std::to_string(maxWordLength) + " characters";
  }
  if (lettersOnly && !isWordOfLetters(field)) return "'" + field + "' is not letters a-z";
  return "";
}

}  // namespace

std::string foldedToLowerCase(std::string text) {
  for (char& c : text) {
    // Only the bytes A-Z change, whatever the locale; bytes of other characters pass through as
    // they are.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

std::string parsePairLine(const std::string& text, bool lettersOnly, std::string* wanted,
                          std::string* typed) {
  size_t tab = text.find('\t');
  // "a<TAB>b<TAB>c" is refused here, before the outputs are touched. The faults found further down
  // leave both outputs filled in.
  if (tab == std::string::npos || text.find('\t', tab + 1) != std::string::npos) {
    return "not two words separated by one tab";
  }
  *wanted = foldedToLowerCase(text.substr(0, tab));
  *typed = foldedToLowerCase(text.substr(tab + 1));
  // The fields are checked after folding, so "The" passes as "the". When both are wrong, only the
  // fault of the wanted word is returned.
  std::string fault = fieldFault(*wanted, lettersOnly);
  return fault.empty() ? fieldFault(*typed, lettersOnly) : fault;
}

}  // namespace typosim
