// Decimal numbers as the program's files hold them.
#include "models/decimal_number.h"

#include <charconv>
#include <cstddef>

namespace typosim {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The number of digits from `*at` on, moving *at past them.
std::size_t skipDigits(std::string_view text, std::size_t* at) {
  std::size_t start = *at;
  while (*at < text.size() && isDigit(text[*at])) ++*at;
  return *at - start;
}

bool isSign(std::string_view text, std::size_t at) {
  return at < text.size() && (text[at] == '+' || text[at] == '-');
}

// Where the exponent's 'e' is (text.size() for none), when `text` is of the
// decimal form; std::string_view::npos when it is not.
std::size_t exponentStart(std::string_view text) {
  std::size_t at = isSign(text, 0) ? 1 : 0;
  std::size_t digits = skipDigits(text, &at);
  if (at < text.size() && text[at] == '.') {
    ++at;
    digits += skipDigits(text, &at);
  }
  if (digits == 0) return std::string_view::npos;
  std::size_t mark = at;
  if (at == text.size()) return mark;
  if (text[at] != 'e' && text[at] != 'E') return std::string_view::npos;
  ++at;
  if (isSign(text, at)) ++at;
  if (skipDigits(text, &at) == 0 || at != text.size()) return std::string_view::npos;
  return mark;
}

// The power of ten of the leading digit of the decimal `text`, whose
// exponent starts at `mark`, held within +-1e6 (far past any double).
// REQUIRES: `text` is of the decimal form and has a digit other than 0.
long decimalOrder(std::string_view text, std::size_t mark) {
  long order = 0;
  bool pastPoint = false;
  bool leading = true;
  for (std::size_t at = 0; at < mark; ++at) {
    char c = text[at];
    if (c == '.') {
      pastPoint = true;
    } else if (isDigit(c)) {
      if (leading && c != '0') leading = false;
      if (!leading && !pastPoint) ++order;
      if (leading && pastPoint) --order;
    }
  }
  order -= 1;  // the leading digit is 10^0 of the integer digits counted
  long exponent = 0;
  bool negative = false;
  for (std::size_t at = mark + 1; at < text.size(); ++at) {
    if (text[at] == '-') negative = true;
    if (isDigit(text[at]) && exponent < 1000000) exponent = exponent * 10 + (text[at] - '0');
  }
  return order + (negative ? -exponent : exponent);
}

}  // namespace

DecimalRead readDecimal(std::string_view text, double* value) {
  std::size_t mark = exponentStart(text);
  if (mark == std::string_view::npos) return DecimalRead::kNotDecimal;
  const char* first = text.data();
  const char* last = first + text.size();
  if (*first == '+') ++first;  // from_chars takes no plus sign
  double parsed = 0.0;
  std::from_chars_result result = std::from_chars(first, last, parsed);
  if (result.ptr != last) return DecimalRead::kNotDecimal;
  if (result.ec == std::errc()) {
    *value = parsed;
    return DecimalRead::kNumber;
  }
  if (result.ec != std::errc::result_out_of_range) return DecimalRead::kNotDecimal;
  if (decimalOrder(text, mark) >= 0) return DecimalRead::kOverflow;
  *value = text[0] == '-' ? -0.0 : 0.0;
  return DecimalRead::kUnderflow;
}

}  // namespace typosim
