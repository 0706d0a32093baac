// Brute force over every path of cognitive states: the tables of one word
// built straight from the model builders (split by swaps, in a flavour), and
// every path of states that types a string, with its chance, so that the
// trellis's callers can be checked against a plain sum and maximum.
#ifndef TYPOSIM_TESTING_PATH_BRUTE_FORCE_H_
#define TYPOSIM_TESTING_PATH_BRUTE_FORCE_H_

#include <map>
#include <string>
#include <vector>

#include "models/channel_tables.h"
#include "models/typist_parameters.h"

namespace typosim {

// A word's tables: in `initial` (2n - 1 entries) and each row of
// `transition` (2n entries, 2n + 1 with the stay of an inserted key at 2n),
// index j < size is a plain move into j (n in a transition row being the
// final state) and size + j a swap into j, size being n for the initial
// table and n + 1 for a transition row; keys[s] is the keyboard table (26
// entries) of letter s, lower-cased, and inserted[s] the table of the keys
// inserted from s (s < n - 1, when it may insert). With P_undouble above 0,
// `undouble` holds the choice after a plain move into the second letter of
// a doubled pair (not from the start into the last letter): [0] land on it,
// [1] go on to the next state; `letters` the word lower-cased.
struct WordTables {
  int n;
  std::vector<double> initial;
  std::vector<std::vector<double>> transition;
  std::vector<std::vector<double>> keys;
  std::vector<std::vector<double>> inserted;
  std::string letters;
  std::vector<double> undouble;
};
WordTables wordTablesOf(const TypistParameters& typist, const std::string& word,
                        TableFlavour flavour);

// The chance that letter state s types `typed` (0 for anything but a-z).
double keyChance(const WordTables& tables, int s, char typed);

// Every path typing `typed`: the letter each character attempts (a swap into
// j shows as j + 1, j, a key inserted from s as insertedKeyState(s)), and
// its chance, multiplied left to right: the first
// move, then per character its key and the next move, the move to the final
// state last.
struct TypedPaths {
  double sum = 0.0;
  double highest = 0.0;
  std::map<std::vector<int>, double> byStates;  // the chance of each path
  // Of the paths within a ratio of 1 + 1e-9 of the highest, the one whose
  // last state is earliest, then the state before, and so on; `tie` when
  // there was more than one.
  std::vector<int> first;
  double firstChance = 0.0;
  bool tie = false;
};
TypedPaths pathsTyping(const WordTables& tables, const std::string& typed);

// Every string of 1 to maxLength characters over `letters`.
std::vector<std::string> stringsOver(const std::string& letters, int maxLength);

}  // namespace typosim

#endif  // TYPOSIM_TESTING_PATH_BRUTE_FORCE_H_
