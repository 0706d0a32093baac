// The parameters file: the six model parameters as text.
#include "typolab/parameters_file.h"

#include <errno.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "models/decimal_number.h"
#include "models/keyboard_layout.h"
#include "models/message_text.h"
#include "typolab/layout_file.h"
#include "typolab/learned_keys_file.h"
#include "typolab/number_text.h"
#include "typolab/output.h"

namespace typosim {

namespace {

// A parameters file is small; a longer one is refused rather than read on.
constexpr long kMaxParametersFileSize = 64 * 1024;

// The six of the model record come first, then the swaps, the dropped
// doubles, the inserted keys and the keyboard.
enum ParameterIndex {
  kRepeat,
  kMoveOn,
  kDegSp,
  kHit,
  kMiss,
  kDegKb,
  kSwap,
  kUndouble,
  kInsert,
  kInsertNext,
  kInsertNear,
  kInsertTable,
  kInsertKeys,
  kLayout,
  kConfusions,
  kNameCount
};
constexpr int kParameterCount = kSwap;

const char* const parameterNames[kNameCount] = {
    "P_repeat",    "P_moveOn",     "deg_sp",      "P_hit",    "P_miss",
    "deg_kb",      "P_swap",       "P_undouble",  "P_insert", "insert_next",
    "insert_near", "insert_table", "insert_keys", "layout",   "confusions"};

// How far the inserted keys' weights, and the entries of insert_keys, may
// sum from 1: the rounding of 17 significant digits, with room to spare.
constexpr double kSumTolerance = 1e-9;

double* parameterField(ModelParameters* parameters, int index) {
  double* fields[kParameterCount] = {&parameters->P_repeat, &parameters->P_moveOn,
                                     &parameters->deg_sp,   &parameters->P_hit,
                                     &parameters->P_miss,   &parameters->deg_kb};
  return fields[index];
}

bool isDegree(int index) { return index == kDegSp || index == kDegKb; }

// What the lines gave so far: each value, and the line that gave it (0 for
// none).
struct GivenValues {
  double value[kNameCount] = {};
  int line[kNameCount] = {};
  std::string layout;      // the value of the layout line
  std::string confusions;  // the value of the confusions line
  double keys[26] = {};    // the entries of the insert_keys line
};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string trimmed(const std::string& text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && isBlank(text[begin])) ++begin;
  while (end > begin && isBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

int parameterIndex(const std::string& name) {
  for (int i = 0; i < kNameCount; ++i) {
    if (name == parameterNames[i]) return i;
  }
  return -1;
}

// The value `text` of parameter `index` as a double (readDecimal) into
// *value; an empty string or what is wrong. A number too small for any
// double but 0 is 0, which a degree cannot be; a zero is +0 whatever its
// sign, so that the record's own text reads back as the same bits.
std::string readValue(int index, const std::string& text, double* value) {
  DecimalRead read = readDecimal(text, value);
  if (*value == 0.0) *value = 0.0;
  switch (read) {
    case DecimalRead::kNumber:
      return "";
    case DecimalRead::kUnderflow:
      if (!isDegree(index)) return "";
      return quotedForMessage(text) + " is too small: it rounds to 0, and " +
             parameterNames[index] + " must be above 0";
    case DecimalRead::kOverflow:
      return quotedForMessage(text) + " is too large a number";
    case DecimalRead::kNotDecimal:
      break;
  }
  return quotedForMessage(text) + " is not a number";
}

// 6 significant digits, as the Z command shows a value.
std::string sixDigits(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

// An empty string when `value` is in the range of parameter `index`.
std::string rangeFault(int index, double value) {
  if (isDegree(index)) {
    if (value > 0) return "";
    return std::string(parameterNames[index]) + " must be above 0, not " +
           shortestNumberText(value);
  }
  if (value >= 0 && value <= 1) return "";
  return std::string(parameterNames[index]) + " must be from 0 to 1, not " +
         shortestNumberText(value);
}

bool isHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int hexValue(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

// The quoted value that starts at rest[start] ('"') into *value: \" for a
// quote, \\ for a backslash, \xNN for any byte; after the closing quote only
// blanks and a comment. An empty string or what is wrong.
std::string readQuotedValue(const std::string& rest, size_t start, std::string* value) {
  std::string text;
  size_t at = start + 1;
  for (; at < rest.size() && rest[at] != '"'; ++at) {
    if (rest[at] != '\\') {
      text += rest[at];
    } else if (at + 1 < rest.size() && (rest[at + 1] == '"' || rest[at + 1] == '\\')) {
      text += rest[++at];
    } else if (at + 3 < rest.size() && rest[at + 1] == 'x' && isHexDigit(rest[at + 2]) &&
               isHexDigit(rest[at + 3])) {
      text += static_cast<char>(hexValue(rest[at + 2]) * 16 + hexValue(rest[at + 3]));
      at += 3;
    } else {
      return "a backslash in quotes must start \\\", \\\\ or \\xNN";
    }
  }
  if (at >= rest.size()) return "a quoted value without its closing quote";
  std::string after = trimmed(rest.substr(at + 1));
  if (!after.empty() && after[0] != '#') return "text after the quoted value";
  *value = text;
  return "";
}

// Splits one line into its name and value, unquoted; sets *blank for a line
// of blanks and comments alone. An empty string or what is wrong.
std::string splitParameterLine(const std::string& line, std::string* name, std::string* value,
                               bool* blank) {
  size_t equals = line.find_first_of("=#");
  *blank = equals == std::string::npos || line[equals] == '#';
  if (*blank) return trimmed(line.substr(0, equals)).empty() ? "" : "expected 'name = value'";
  *name = trimmed(line.substr(0, equals));
  std::string rest = line.substr(equals + 1);
  size_t start = rest.find_first_not_of(" \t\r");
  if (start != std::string::npos && rest[start] == '"') return readQuotedValue(rest, start, value);
  *value = trimmed(rest.substr(0, rest.find('#')));
  return "";
}

// The 26 numbers of an insert_keys line, from 0 to 1 and summing to 1,
// into keys; an empty string or what is wrong.
std::string readInsertedKeys(const std::string& text, double keys[26]) {
  std::vector<std::string> words;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find_first_of(" \t", at);
    if (end == std::string::npos) end = text.size();
    if (end > at) words.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  if (words.size() != 26) {
    return "insert_keys needs 26 numbers (for a to z), not " + std::to_string(words.size());
  }
  double sum = 0.0;
  for (int p = 0; p < 26; ++p) {
    std::string fault = readValue(kInsertKeys, words[p], &keys[p]);
    if (fault.empty() && !(keys[p] >= 0 && keys[p] <= 1)) {
      fault = "insert_keys' entry for " + std::string(1, static_cast<char>('a' + p)) +
              " must be from 0 to 1, not " + shortestNumberText(keys[p]);
    }
    if (!fault.empty()) return fault;
    sum += keys[p];
  }
  if (std::fabs(sum - 1.0) > kSumTolerance) {
    return "insert_keys' entries must sum to 1, not " + sixDigits(sum);
  }
  return "";
}

// Sets the inserted keys from what was given; an empty string or what is
// wrong with their weights, the last weight line in *faultLine.
std::string settleInsertedKeys(const GivenValues& given, InsertedKeys* insert, int* faultLine) {
  double* fields[] = {&insert->P_insert, &insert->next, &insert->near, &insert->table};
  for (int i = 0; i < 4; ++i) {
    if (given.line[kInsert + i] != 0) *fields[i] = given.value[kInsert + i];
  }
  if (given.line[kInsertKeys] != 0) std::copy(given.keys, given.keys + 26, insert->keys);
  double sum = insert->next + insert->near + insert->table;
  if (std::fabs(sum - 1.0) <= kSumTolerance) return "";
  *faultLine =
      std::max({given.line[kInsertNext], given.line[kInsertNear], given.line[kInsertTable]});
  return "insert_next + insert_near + insert_table must be 1, not " + sixDigits(sum);
}

// Reads one line's `name = value` into *given; an empty string or what is
// wrong.
std::string readParameterLine(const std::string& line, int lineNumber, GivenValues* given) {
  std::string name, valueText;
  bool blank = false;
  std::string fault = splitParameterLine(line, &name, &valueText, &blank);
  if (!fault.empty() || blank) return fault;
  int index = parameterIndex(name);
  if (index < 0) return "unknown parameter " + quotedForMessage(name);
  if (given->line[index] != 0) {
    return name + " is given twice (first on line " + std::to_string(given->line[index]) + ")";
  }
  if (index == kLayout) {
    if (valueText.empty()) return "layout needs a name: ring, qwerty or a layout file";
    given->layout = valueText;
    given->line[index] = lineNumber;
    return "";
  }
  if (index == kInsertKeys) {
    fault = readInsertedKeys(valueText, given->keys);
    if (fault.empty()) given->line[index] = lineNumber;
    return fault;
  }
  if (index == kConfusions) {
    if (valueText.empty()) return "confusions needs the name of a learned-keys file";
    if (valueText.find('\0') != std::string::npos) {
      return quotedForMessage(valueText) + ": a file name holds no NUL byte";
    }
    given->confusions = valueText;
    given->line[index] = lineNumber;
    return "";
  }
  double value = 0;
  fault = readValue(index, valueText, &value);
  if (fault.empty()) fault = rangeFault(index, value);
  if (!fault.empty()) return fault;
  given->value[index] = value;
  given->line[index] = lineNumber;
  return "";
}

// Sets the probability `index` and its complement from what was given: each
// as given, the one not given as 1 minus the other, neither when neither was
// given. Returns an empty string, or what is wrong with the later of the two
// lines, that line in *faultLine.
std::string settlePair(const GivenValues& given, int index, int complement,
                       ModelParameters* parameters, int* faultLine) {
  double* probability = parameterField(parameters, index);
  double* rest = parameterField(parameters, complement);
  bool hasProbability = given.line[index] != 0;
  bool hasComplement = given.line[complement] != 0;
  if (hasProbability) *probability = given.value[index];
  if (hasComplement) *rest = given.value[complement];
  if (hasProbability && !hasComplement) *rest = 1 - *probability;
  if (hasComplement && !hasProbability) *probability = 1 - *rest;
  if (!hasProbability || !hasComplement) return "";
  if (sixDigits(1 - given.value[index]) == sixDigits(given.value[complement])) return "";
  if (1 - given.value[complement] == given.value[index]) return "";  // P_hit = 1, P_miss = 1e-17
  *faultLine = std::max(given.line[index], given.line[complement]);
  return std::string(parameterNames[complement]) + " = " + sixDigits(given.value[complement]) +
         " disagrees with " + parameterNames[index] + " = " + sixDigits(given.value[index]) +
         " (1 - " + parameterNames[index] + " = " + sixDigits(1 - given.value[index]) + ")";
}

// The whole file into *text; an empty string or the system's error.
std::string readWholeFile(const std::string& path, std::string* text) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return std::strerror(errno);
  char buffer[4096];
  size_t count;
  while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    text->append(buffer, count);
    if (static_cast<long>(text->size()) > kMaxParametersFileSize) {
      std::fclose(file);
      return "larger than " + std::to_string(kMaxParametersFileSize) +
             " bytes, not a parameters file";
    }
  }
  std::string fault = std::ferror(file) ? std::strerror(errno) : "";
  std::fclose(file);
  return fault;
}

// `value` as a line holds it: as it is, or in double quotes, escaped as
// readQuotedValue reads it, where the plain form would read back otherwise
// (a '#', a blank or quote at either end, a control byte).
std::string valueToWrite(const std::string& value) {
  bool plain = !value.empty() && !isBlank(value.front()) && !isBlank(value.back()) &&
               value.front() != '"' && std::none_of(value.begin(), value.end(), [](char c) {
                 return c == '#' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
               });
  if (plain) return value;
  std::string text = "\"";
  for (char c : value) {
    if (c == '"' || c == '\\') {
      text += '\\';
      text += c;
    } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned char>(c));
      text += escape;
    } else {
      text += c;
    }
  }
  return text + "\"";
}

const InsertedKeys defaultInsert;

// The lines of the inserted keys, 17 significant digits.
std::string insertedKeysText(const InsertedKeys& insert) {
  std::string text = "P_insert = " + numberText(insert.P_insert) + "\n";
  text += "insert_next = " + numberText(insert.next) + "\n";
  text += "insert_near = " + numberText(insert.near) + "\n";
  text += "insert_table = " + numberText(insert.table) + "\n";
  text += "insert_keys =";
  for (double key : insert.keys) text += " " + numberText(key);
  return text + "\n";
}

}  // namespace

bool loadParameters(const std::string& path, TypistParameters* parameters) {
  *parameters = TypistParameters();
  std::string fault;
  if (path.empty() || readParametersFile(path, parameters, &fault)) return true;
  printMessage(fault);
  return false;
}

bool readParametersFile(const std::string& path, TypistParameters* parameters, std::string* error) {
  std::string text;
  std::string fault = readWholeFile(path, &text);
  if (!fault.empty()) {
    *error = path + ": " + fault;
    return false;
  }
  return readParametersText(text, path, folderOfFile(path), parameters, error);
}

bool readParametersText(std::string text, const std::string& path, const std::string& folder,
                        TypistParameters* parameters, std::string* error) {
  std::string fault;
  if (text.compare(0, 3, "\xef\xbb\xbf") == 0) text.erase(0, 3);  // a byte order mark
  GivenValues given;
  int lineNumber = 0;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    fault = readParameterLine(text.substr(start, end - start), ++lineNumber, &given);
    if (!fault.empty()) {
      *error = path + ":" + std::to_string(lineNumber) + ": " + fault;
      return false;
    }
    start = end + 1;
  }
  ModelParameters result = defaultModelParameters;
  result.deg_sp = given.line[kDegSp] != 0 ? given.value[kDegSp] : result.deg_sp;
  result.deg_kb = given.line[kDegKb] != 0 ? given.value[kDegKb] : result.deg_kb;
  int faultLine = 0;
  fault = settlePair(given, kHit, kMiss, &result, &faultLine);
  if (fault.empty()) fault = settlePair(given, kMoveOn, kRepeat, &result, &faultLine);
  if (!fault.empty()) {
    *error = path + ":" + std::to_string(faultLine) + ": " + fault;
    return false;
  }
  TypistParameters typist;
  typist.model = result;
  if (given.line[kSwap] != 0) typist.P_swap = given.value[kSwap];
  if (given.line[kUndouble] != 0) typist.P_undouble = given.value[kUndouble];
  fault = settleInsertedKeys(given, &typist.insert, &faultLine);
  if (!fault.empty()) {
    *error = path + ":" + std::to_string(faultLine) + ": " + fault;
    return false;
  }
  if (given.line[kLayout] != 0 && !layoutByName(given.layout, folder, &typist.keyboard, &fault)) {
    *error = path + ":" + std::to_string(given.line[kLayout]) + ": " + fault;
    return false;
  }
  if (given.line[kConfusions] != 0) {
    typist.keyboard.learned.name = given.confusions;
    if (!readLearnedKeysFile(pathFromFolder(folder, given.confusions), &typist.keyboard.learned,
                             &fault)) {
      *error = path + ":" + std::to_string(given.line[kConfusions]) + ": " + fault;
      return false;
    }
    typist.keyboard.learned.on = true;
  }
  *parameters = typist;
  return true;
}

std::string parameterLineText(const std::string& name, const std::string& value) {
  return name + " = " + valueToWrite(value) + "\n";
}

std::string parametersFileText(const TypistParameters& typist) {
  ModelParameters copy = typist.model;
  std::string text;
  for (int i = 0; i < kParameterCount; ++i) {
    text += std::string(parameterNames[i]) + " = " + numberText(*parameterField(&copy, i)) + "\n";
  }
  if (typist.P_swap != 0.0) text += "P_swap = " + numberText(typist.P_swap) + "\n";
  if (typist.P_undouble != 0.0) text += "P_undouble = " + numberText(typist.P_undouble) + "\n";
  if (std::memcmp(&typist.insert, &defaultInsert, sizeof defaultInsert) != 0) {
    text += insertedKeysText(typist.insert);
  }
  if (!typist.keyboard.ring) text += "layout = " + valueToWrite(typist.keyboard.name) + "\n";
  if (typist.keyboard.learned.on) {
    text += "confusions = " + valueToWrite(typist.keyboard.learned.name) + "\n";
  }
  return text;
}

}  // namespace typosim
