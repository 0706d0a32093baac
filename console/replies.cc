// Replies typed at a prompt, parsed straight from the console's input
// buffer.
#include "console/replies.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <string>

#include "console/console_input.h"

namespace typosim {

namespace {

bool isReplySpace(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(int c) { return c >= '0' && c <= '9'; }

// Takes the run of bytes at the read position for which `belongs` holds,
// handing each to `use`; returns the byte after the run without taking it,
// or -1 once the input has ended.
template <typename Belongs, typename Use>
int takeRun(Belongs belongs, Use use) {
  for (;;) {
    const char* bytes;
    size_t count = peekReplyBytes(&bytes);
    if (count == 0) return -1;
    size_t taken = 0;
    while (taken < count && belongs(static_cast<unsigned char>(bytes[taken]))) {
      use(static_cast<unsigned char>(bytes[taken++]));
    }
    takeReplyBytes(taken);
    if (taken < count) return static_cast<unsigned char>(bytes[taken]);
  }
}

// Flushes the prompt, skips white space, and returns the next character
// without taking it, or -1 once the input has ended.
int skipReplySpace() {
  std::cout.flush();
  return takeRun(isReplySpace, [](int) {});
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
  bool any = false;
  takeRun(isDigit, [&](int c) {
    addMantissaDigit(number, c, afterPoint);
    any = true;
  });
  return any;
}

// Takes the exponent's digits, leading zeros and all, counting no further
// than exponentCountLimit.
long long takeExponentDigits() {
  long long value = 0;
  takeRun(isDigit, [&value](int c) {
    if (value < exponentCountLimit) value = value * 10 + (c - '0');
  });
  return value;
}

// Takes "e", an optional sign and digits when they form an exponent, and
// adds it to the number's; otherwise takes nothing.
void takeExponent(DecimalNumber& number) {
  int c = peekReplyByte();
  if (c != 'e' && c != 'E') return;
  int sign = peekReplyByte(1);
  size_t signLength = sign == '+' || sign == '-' ? 1 : 0;
  if (!isDigit(peekReplyByte(1 + signLength))) return;
  for (size_t i = 0; i <= signLength; ++i) takeReplyByte();
  long long value = takeExponentDigits();
  number.exponent += sign == '-' ? -value : value;
}

// Takes the longest prefix that forms a decimal number into `number`;
// returns false when no digit came.
bool takeNumber(DecimalNumber& number) {
  int c = peekReplyByte();
  if (c == '+' || c == '-') {
    number.negative = c == '-';
    takeReplyByte();
  }
  bool digits = takeMantissaDigits(number, false);
  if (peekReplyByte() == '.') {
    takeReplyByte();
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
  if (takeRun([](int c) { return c != '\n'; }, [](int) {}) == '\n') takeReplyByte();
}

}  // namespace

void readNumberReply(double& value) {
  if (skipReplySpace() < 0) return;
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
  int c = skipReplySpace();
  if (c < 0) return;
  value = static_cast<char>(c);
  takeReplyByte();
}

void readWordReply(char* word, int capacity) {
  word[0] = '\0';
  if (skipReplySpace() < 0) return;
  int length = 0;
  takeRun([](int c) { return !isReplySpace(c); },
          [&](int c) {
            if (length < capacity - 1) word[length++] = static_cast<char>(c);
          });
  word[length] = '\0';
}

}  // namespace typosim
