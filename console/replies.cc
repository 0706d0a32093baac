// Replies typed at a prompt, read from std::cin a line at a time.
#include "console/replies.h"

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

using Traits = std::char_traits<char>;

bool isReplySpace(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(int c) { return c >= '0' && c <= '9'; }

// Flushes the prompt, skips white space, and returns the next character
// without taking it, or EOF (and marks std::cin at its end).
int skipReplySpace() {
  std::cout.flush();
  std::streambuf* input = std::cin.rdbuf();
  int c = input->sgetc();
  while (isReplySpace(c)) c = input->snextc();
  if (c == Traits::eof()) std::cin.setstate(std::ios::eofbit | std::ios::failbit);
  return c;
}

// Appends the run of digits at the read position to `text`.
void takeDigits(std::string& text) {
  std::streambuf* input = std::cin.rdbuf();
  for (int c = input->sgetc(); isDigit(c); c = input->snextc()) text += static_cast<char>(c);
}

// Takes "e", an optional sign and digits when they form an exponent;
// otherwise gives back what it looked at.
void takeExponent(std::string& text) {
  std::streambuf* input = std::cin.rdbuf();
  int c = input->sgetc();
  if (c != 'e' && c != 'E') return;
  std::string exponent(1, static_cast<char>(c));
  c = input->snextc();
  if (c == '+' || c == '-') {
    exponent += static_cast<char>(c);
    c = input->snextc();
  }
  if (isDigit(c)) {
    text += exponent;
    takeDigits(text);
    return;
  }
  for (size_t i = 0; i < exponent.size(); ++i) input->sungetc();
}

// Takes the longest prefix that forms a decimal number; returns it, or an
// empty text when no digit came.
std::string takeNumberText() {
  std::streambuf* input = std::cin.rdbuf();
  std::string text;
  int c = input->sgetc();
  if (c == '+' || c == '-') {
    text += static_cast<char>(c);
    input->sbumpc();
  }
  takeDigits(text);
  bool integerDigits = !text.empty() && isDigit(text.back());
  if (input->sgetc() == '.') {
    text += '.';
    input->sbumpc();
    takeDigits(text);
  }
  if (!integerDigits && !isDigit(text.empty() ? 0 : text.back())) return "";
  takeExponent(text);
  return text;
}

// Drops the rest of the current input line, its newline included.
void dropRestOfLine() {
  std::streambuf* input = std::cin.rdbuf();
  int c = input->sbumpc();
  while (c != Traits::eof() && c != '\n') c = input->sbumpc();
}

}  // namespace

void readNumberReply(double& value) {
  if (!std::cin.good() || skipReplySpace() == Traits::eof()) return;
  std::string text = takeNumberText();
  double number = text.empty() ? 0.0 : std::strtod(text.c_str(), nullptr);
  if (text.empty() || std::isinf(number)) {
    std::cout << "That is not a number; the value stays as it was." << std::endl;
    dropRestOfLine();
    return;
  }
  value = number;
}

void readCharReply(char& value) {
  if (!std::cin.good() || skipReplySpace() == Traits::eof()) return;
  value = static_cast<char>(std::cin.rdbuf()->sbumpc());
}

void readWordReply(char* word, int capacity) {
  word[0] = '\0';
  if (!std::cin.good() || skipReplySpace() == Traits::eof()) return;
  std::streambuf* input = std::cin.rdbuf();
  int length = 0;
  for (int c = input->sgetc(); c != Traits::eof() && !isReplySpace(c); c = input->snextc()) {
    if (length < capacity - 1) word[length++] = static_cast<char>(c);
  }
  word[length] = '\0';
}
