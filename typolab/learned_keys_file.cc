// Learned-keys files.
#include "typolab/learned_keys_file.h"

#include <cmath>
#include <vector>

#include "models/decimal_number.h"
#include "models/message_text.h"
#include "typolab/field_lines.h"
#include "typolab/number_text.h"

namespace typosim {

namespace {

// Reads one chance of a row: a decimal number from 0 to 1.
bool readChance(FieldFile& in, const std::string& field, double* chance) {
  DecimalRead read = readDecimal(field, chance);
  if (read == DecimalRead::kNotDecimal)
    return in.failLine("not a number: " + quotedForMessage(field));
  // Negated so that a NaN would be refused too; 0 and 1 themselves are allowed.
  if (read == DecimalRead::kOverflow || !(*chance >= 0.0 && *chance <= 1.0)) {
    return in.failLine("not a chance from 0 to 1: " + quotedForMessage(field));
  }
  return true;
}

// Takes the row of one line that holds fields.
bool takeRow(FieldFile& in, const std::vector<std::string>& fields, int rowLine[26],
             LearnedKeys* learned) {
  if (fields.size() != 27) return in.failLine("expected a letter and 26 numbers");
  int w = letterOfField(fields[0]);
  if (w < 0) return in.failLine("not a letter a to z: " + quotedForMessage(fields[0]));
  if (rowLine[w] != 0) {
    return in.failLine("a second row for " + letterName(w) + " (the first is on line " +
                       std::to_string(rowLine[w]) + ")");
  }
  double sum = 0.0;
  for (int t = 0; t < 26; ++t) {
    // Chances go straight into `learned`, so a row refused halfway leaves it partly filled;
    // readLearnedKeysFile therefore has to pass a working copy.
    if (!readChance(in, fields[t + 1], &learned->rows[w][t])) return false;
    sum += learned->rows[w][t];
  }
  // Rounded decimals seldom add up to exactly 1, hence the tolerance. The row is kept as read, not
  // rescaled: 0.5 and 0.6 sum to 1.1 and are refused.
  if (!(std::fabs(sum - 1.0) <= learnedRowSumTolerance)) {
    return in.failLine("the row of " + letterName(w) + " sums to " + shortestNumberText(sum) +
                       ", not 1");
  }
  rowLine[w] = in.lineNumber();
  return true;
}

}  // namespace

bool readLearnedKeysFile(const std::string& path, LearnedKeys* learned, std::string* error) {
  FieldFile in;
  // A copy, not an empty value: whatever `learned` holds besides its rows, such as `on`, survives,
  // and the caller's value changes only on success.
  LearnedKeys read = *learned;
  int rowLine[26] = {};
  bool ok = in.open(path);
  while (ok && in.readLine()) {
    std::vector<std::string> fields = in.fields();
    // Blank and comment lines come back without fields and count as fine.
    ok = fields.empty() || takeRow(in, fields, rowLine, &read);
  }
  // Order matters: a read failure must be reported before letters are counted as missing.
  ok = ok && in.error().empty() && in.checkEveryLetter(rowLine, "row");
  if (!ok) {
    *error = in.error();
    return false;
  }
  *learned = read;
  return true;
}

std::string learnedKeysFileText(const LearnedKeys& learned) {
  std::string text =
      "# Learned keys: each row is a wanted letter, then the chances that it types a to z.\n";
  for (int w = 0; w < 26; ++w) {
    text += static_cast<char>('a' + w);
    for (int t = 0; t < 26; ++t) {
      text += ' ';
      appendNumberText(text, learned.rows[w][t]);
    }
    text += '\n';
  }
  return text;
}

}  // namespace typosim
