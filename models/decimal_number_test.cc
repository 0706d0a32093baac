// The one reader of decimal numbers in files: forms taken and refused,
// underflow told from overflow, and escaping for messages.
#include "models/decimal_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "models/message_text.h"

namespace typosim {

namespace {

// Runs one table of texts through readDecimal, comparing both the returned kind and what is left
// in the output, then checks the sign of an underflowed negative apart from the table. The message
// tests after it compare escaped and quoted text with literal strings.
TEST(DecimalNumberTest, FormsAndRanges) {
  // No row expects -7 as a parsed result, so finding it afterwards shows that the reader wrote
  // nothing.
  const double kUntouched = -7.0;
  // Out-of-range rows turn on the leading digit's power of ten, not the exponent alone: 0.001e312
  // has order -3 + 312 = 309 and overflows, while 1000e-327 has 3 - 327 = -324 and underflows.
  struct {
    std::string text;
    DecimalRead read;
    double value;
  } cases[] = {
      {"0.6", DecimalRead::kNumber, 0.6},
      {"+2", DecimalRead::kNumber, 2.0},
      {"-.5", DecimalRead::kNumber, -0.5},
      {"1.", DecimalRead::kNumber, 1.0},
      {"5E+3", DecimalRead::kNumber, 5000.0},
      {"1e-310", DecimalRead::kNumber, 1e-310},  // subnormal, kept
      {"3e-324", DecimalRead::kNumber, 4.9406564584124654e-324},
      {"0e999999999999999999999", DecimalRead::kNumber, 0.0},
      {"1e-400", DecimalRead::kUnderflow, 0.0},
      {"123456e-99999999999999999999", DecimalRead::kUnderflow, 0.0},
      {"0.000001e-320", DecimalRead::kUnderflow, 0.0},
      {"1000e-327", DecimalRead::kUnderflow, 0.0},
      {"1e309", DecimalRead::kOverflow, kUntouched},
      {"0.001e312", DecimalRead::kOverflow, kUntouched},
      {"1.7976931348623159e308", DecimalRead::kOverflow, kUntouched},
      {"", DecimalRead::kNotDecimal, kUntouched},
      {".", DecimalRead::kNotDecimal, kUntouched},
      {"+-1", DecimalRead::kNotDecimal, kUntouched},
      {"1e", DecimalRead::kNotDecimal, kUntouched},
      {"0x1p3", DecimalRead::kNotDecimal, kUntouched},
      {"inf", DecimalRead::kNotDecimal, kUntouched},
      {"nan", DecimalRead::kNotDecimal, kUntouched},
      {" 1", DecimalRead::kNotDecimal, kUntouched},
      {"1 ", DecimalRead::kNotDecimal, kUntouched},
      {std::string("1\0"
                   "2",
                   3),
       DecimalRead::kNotDecimal, kUntouched},
      {"1,5", DecimalRead::kNotDecimal, kUntouched},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Set afresh for each row, or a value left by the row before could pass for this one's.
    double value = kUntouched;
    EXPECT_EQ(readDecimal(c.text, &value), c.read);
    EXPECT_EQ(value, c.value);
  }
  double value = 1.0;
  EXPECT_EQ(readDecimal("-1e-999", &value), DecimalRead::kUnderflow);
  // -0.0 == 0.0 holds, so only signbit tells that the minus sign was kept.
  EXPECT_TRUE(value == 0.0 && std::signbit(value));
}

TEST(MessageTextTest, OnlyPrintableAsciiIsKept) {
  // The explicit length of 14 carries the text past its NUL; each byte of the two-byte UTF-8
  // letter is escaped by itself.
  EXPECT_EQ(escapedForMessage(std::string("a\0b\r\x1b[2J\x7f~ \xc3\xa9\t", 14)),
            "a\\x00b\\x0d\\x1b[2J\\x7f~ \\xc3\\xa9\\x09");
  EXPECT_EQ(quotedForMessage("it's"), "'it's'");
}

}  // namespace

}  // namespace typosim
