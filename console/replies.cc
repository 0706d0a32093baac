// Replies typed at a prompt, read from std::cin a line at a time.
#include "console/replies.h"

#include <algorithm>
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

// Significant digits kept of a number reply: more than the 767 that the
// exactly representable halfway point between two doubles can have, so the
// kept digits and whether any later digit is non-zero round as the whole
// text does.
const size_t keptDigitLimit = 800;
// Bounds on the decimal exponent of a reply: counting stops beyond the
// first, and the second lies far beyond where every double overflows or
// vanishes, whatever the kept digits.
const long long exponentCountLimit = 1000000000000000LL;
const long long exponentTextLimit = 100000;

// A decimal number read from a reply, in bounded memory: its value is
// 0.<digits>, followed by a 1 when a digit past the kept ones is non-zero,
// times ten to the power `exponent`.
struct DecimalNumber {
  bool negative = false;
  std::string digits;       // significant digits, the first one non-zero
  bool stickyTail = false;  // a dropped digit is non-zero
  long long exponent = 0;
};

// Takes one digit of the mantissa; `afterPoint` tells whether the decimal
// point came before it.
void addMantissaDigit(DecimalNumber& number, int c, bool afterPoint) {
  if (number.digits.empty() && c == '0') {
    if (afterPoint) --number.exponent;
    return;
  }
  if (!afterPoint) ++number.exponent;
  if (number.digits.size() < keptDigitLimit) {
    number.digits += static_cast<char>(c);
  } else if (c != '0') {
    number.stickyTail = true;
  }
}

// Takes the run of digits at the read position into `number`; returns
// whether there was one.
bool takeMantissaDigits(DecimalNumber& number, bool afterPoint) {
  std::streambuf* input = std::cin.rdbuf();
  bool any = false;
  for (int c = input->sgetc(); isDigit(c); c = input->snextc()) {
    addMantissaDigit(number, c, afterPoint);
    any = true;
  }
  return any;
}

// Takes the exponent's digits, leading zeros and all, counting no further
// than exponentCountLimit.
long long takeExponentDigits() {
  std::streambuf* input = std::cin.rdbuf();
  long long value = 0;
  for (int c = input->sgetc(); isDigit(c); c = input->snextc()) {
    if (value < exponentCountLimit) value = value * 10 + (c - '0');
  }
  return value;
}

// Takes "e", an optional sign and digits when they form an exponent, and
// adds it to the number's; otherwise gives back what it looked at.
void takeExponent(DecimalNumber& number) {
  std::streambuf* input = std::cin.rdbuf();
  int c = input->sgetc();
  if (c != 'e' && c != 'E') return;
  int taken = 1;
  bool negative = false;
  c = input->snextc();
  if (c == '+' || c == '-') {
    negative = c == '-';
    ++taken;
    c = input->snextc();
  }
  if (isDigit(c)) {
    long long value = takeExponentDigits();
    number.exponent += negative ? -value : value;
    return;
  }
  for (int i = 0; i < taken; ++i) input->sungetc();
}

// Takes the longest prefix that forms a decimal number into `number`;
// returns false when no digit came.
bool takeNumber(DecimalNumber& number) {
  std::streambuf* input = std::cin.rdbuf();
  int c = input->sgetc();
  if (c == '+' || c == '-') {
    number.negative = c == '-';
    input->sbumpc();
  }
  bool digits = takeMantissaDigits(number, false);
  if (input->sgetc() == '.') {
    input->sbumpc();
    digits = takeMantissaDigits(number, true) || digits;
  }
  if (!digits) return false;
  takeExponent(number);
  return true;
}

// The double nearest the number, as the C library rounds its whole text.
double valueOf(const DecimalNumber& number) {
  std::string text = number.negative ? "-0." : "0.";
  if (number.digits.empty()) return std::strtod(text.c_str(), nullptr);
  long long exponent = std::max(-exponentTextLimit, std::min(exponentTextLimit, number.exponent));
  text += number.digits;
  if (number.stickyTail) text += '1';
  text += 'e';
  text += std::to_string(exponent);
  return std::strtod(text.c_str(), nullptr);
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
  DecimalNumber decimal;
  bool found = takeNumber(decimal);
  double number = found ? valueOf(decimal) : 0.0;
  if (!found || std::isinf(number)) {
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
