// The parameters file: the six model parameters as text, `name = value` one
// a line, with `#` comments and blank lines. The lines the program's Z
// command prints ("   P_hit  = 0.6") are valid lines.
//
// A name not given keeps its default. A probability given alone (P_hit,
// P_moveOn) sets its complement (P_miss, P_repeat) to 1 minus it, as the
// interactive dialogs do, and a complement given alone sets its probability
// to 1 minus it. A probability and its complement given both must agree at 6
// significant digits (1 - P_hit against P_miss, as the Z command shows
// them), or the probability must be exactly 1 minus the complement in
// double arithmetic (P_hit = 1 beside P_miss = 1e-17); both values then
// hold as given, so a file written from a record reads back to that very
// record.
// More lines are the batch model's own: "P_swap = x" (0 to 1, default
// 0: the share of moves that swap two adjacent letters), "P_undouble = x"
// (0 to 1, default 0: the share of moves into a doubled letter's second
// that drop it), the inserted keys (InsertedKeys): "P_insert = x" (0 to 1,
// default 0), "insert_next", "insert_near" and "insert_table" (0 to 1 each;
// with those not given at their defaults 0.5, 0.3 and 0.2 they must sum to 1
// within 1e-9) and "insert_keys = x1 ... x26" (26 numbers from 0 to 1 for a
// to z, separated by blanks, summing to 1 within 1e-9; default 1/26 each),
// "layout = NAME"
// (ring, the default, qwerty, or the path of a layout file, a relative path
// being taken from the parameters file's folder) and "confusions = FILE" (a
// learned-keys file, learned_keys_file.h, whose rows replace P_hit, P_miss
// and deg_kb for the letters a-z; a relative path is taken from the
// parameters file's folder).
// Numbers are decimal (readDecimal: no hexadecimal, inf or nan); one too
// small for any double but 0 is 0. A value may stand in double quotes, with
// \" for a quote, \\ for a backslash and \xNN for any byte: then a '#' or a
// blank at either end is part of it. A UTF-8 byte order mark at the start is
// skipped.
// Errors: an unknown name, a value that is not a number or is beyond the
// range of double, a probability outside 0 to 1, a deg_ of 0 or less (or
// one that rounds to 0), a name given twice, a line of another form, a
// quoted value not closed or with a wrong escape, an unreadable file, a
// layout that cannot be read.
#ifndef TYPOSIM_TYPOLAB_PARAMETERS_FILE_H_
#define TYPOSIM_TYPOLAB_PARAMETERS_FILE_H_

#include <string>

#include "models/parameters.h"
#include "models/typist_parameters.h"

namespace typosim {

// Reads the parameters file `path` over the defaults into *parameters.
// Returns false, with *error = "FILE:LINE: what is wrong" (or "FILE: <system
// error>"), on any fault.
bool readParametersFile(const std::string& path, TypistParameters* parameters, std::string* error);

// Reads the text of a parameters file as readParametersFile does, its
// faults named "PATH:LINE: ...", a relative layout path taken from `folder`
// ("" for the working directory).
bool readParametersText(std::string text, const std::string& path, const std::string& folder,
                        TypistParameters* parameters, std::string* error);

// The line "name = value" that gives `value` to parameter `name`, the value
// quoted where its plain form would not read back as itself.
// REQUIRES: `name` holds no '=', '#', blank or line break.
std::string parameterLineText(const std::string& name, const std::string& value);

// The parameters a subcommand runs with: the defaults, read over by the
// parameters file `path` unless `path` is empty. Returns false after printing
// "typolab: FILE:LINE: what is wrong" on standard error.
bool loadParameters(const std::string& path, TypistParameters* parameters);

// All six parameters in the file's format, one `name = value` a line, 17
// significant digits; then "P_swap = x" and "P_undouble = x" when above 0,
// the five lines of the inserted keys when any of them is not its default,
// and
// "layout = NAME" (as the user named it, in quotes where the plain form would
// not read back: a '#', a blank or quote at either end, a control byte) when
// the keyboard is not the ring, and "confusions = FILE" (the same way) when
// it has learned rows, so that a record at the defaults is written
// as it always was and every record reads back as itself.
std::string parametersFileText(const TypistParameters& parameters);

}  // namespace typosim

#endif  // TYPOSIM_TYPOLAB_PARAMETERS_FILE_H_
