// The noisy channel's tables under one parameter record (a table store of
// numbers), shared by every word, and one word's trellis tables, made once
// for scoring many typed strings.
#ifndef TYPOSIM_MODELS_CHANNEL_TABLES_H_
#define TYPOSIM_MODELS_CHANNEL_TABLES_H_

#include <string_view>
#include <vector>

#include "models/alphabet.h"
#include "models/table_store.h"
#include "models/typist_parameters.h"

namespace typosim {

// Starts `tables` for `parameters` in `flavour`, with nothing built yet.
void startChannelTables(const TypistParameters& parameters, TableFlavour flavour,
                        ChannelTables* tables);

// The 26 entries (entry p for 'a' + p) of the keyboard table of the
// already lower-cased code `state`.
const double* keyboardTableOf(ChannelTables& tables, char state);

// The spelling tables of n-letter words (n >= 1), laid out as
// NumberForm::Length::entries says.
const double* spellingTablesOf(ChannelTables& tables, int n);
// Their swap entries, laid out as NumberForm::Length::swaps says.
const double* swapTablesOf(ChannelTables& tables, int n);

// One word's tables read the way the passes over a typed string use them.
// Typed codes are indexed 0 to 25 for 'a' to 'z' and 26 for any other code.
struct TrellisTables {
  int n = 0;                    // letters of the word; state n is final
  std::vector<double> initial;  // n entries
  // into[to * n + from]: the transition from letter state `from` to state
  // `to` (0 to n, n being final). Entries with from > to are 0 in both
  // flavours: the typist never goes back.
  std::vector<double> into;
  // emission[code * n + s]: the chance that state s types the typed code.
  std::vector<double> emission;
  // Whether any move may swap; when not, the two arrays below are empty.
  bool swaps = false;
  // initialSwap[j] (j < n - 1): the first move swaps into j: letter j + 1
  // typed, then letter j, landing on j + 1.
  std::vector<double> initialSwap;
  // intoSwap[j * n + from]: the move from letter state `from` swaps into j,
  // landing on j + 1 (0 for from > j).
  std::vector<double> intoSwap;
  // Whether any move may drop a double; when not, the two arrays below are
  // empty. Each holds the part of the matching entry of initial or into
  // that dropped the double just before the state it lands on.
  bool undoubles = false;
  std::vector<double> initialUndouble;  // n entries
  std::vector<double> intoUndouble;     // as into
  // Whether any state may insert a key; when not, the two arrays below are
  // empty.
  bool inserts = false;
  // stay[s]: the chance of typing an inserted key from letter state s and
  // staying there (0 for s = n - 1).
  std::vector<double> stay;
  // insertion[code * n + s]: the chance that a key inserted from state s is
  // the typed code (0 for s = n - 1 and for code 26).
  std::vector<double> insertion;
};

// Whether a plain move from letter state `from` (-1: the start; from < t)
// into letter t of `word` is split by P_undouble: t is the second letter of
// a doubled pair (word[t] == word[t - 1], lower-cased as typing does), and
// a move from the start does not target the last letter (a word is always
// typed with at least one key). The part that drops the double lands on
// t + 1, the final state when t is the last letter.
// REQUIRES: 0 <= t < word.size().
bool dropsDouble(std::string_view word, int from, int t);

// What is known of whether letter t of a word is the second of a doubled
// pair.
enum class Doubled : unsigned char { kNo, kYes, kUnknown };

// The initial and transition entries of `prepared` for n-letter words from
// `tables` (n >= 1), each plain move into a letter t >= 1 split as
// doubled[t] says when P_undouble is above 0: kYes as dropsDouble's moves
// (the share P_undouble of the move lands on t + 1 instead); kUnknown keeps
// the whole move into t and adds P_undouble of it into t + 1, at least what
// any word has on each move. Sets n, initial, into and the undouble arrays;
// `doubled` (n entries) is read only when P_undouble is above 0.
void prepareMoves(ChannelTables& tables, int n, const Doubled* doubled, TrellisTables* prepared);

// The weight of the move from letter state `from` (-1: the start) that
// swaps into j: letter j + 1 typed, then letter j, landing on j + 1.
// REQUIRES: word.swaps, 0 <= j < word.n - 1 and -1 <= from <= j.
inline double swapMoveWeight(const TrellisTables& word, int from, int j) {
  return from < 0 ? word.initialSwap[j] : word.intoSwap[j * word.n + from];
}

// How a path of states (StatePath::states) shows a key inserted from
// letter state s, and the state such an entry stayed on.
constexpr int insertedKeyState(int s) { return -1 - s; }
constexpr bool isInsertedKeyState(int state) { return state < 0; }
constexpr int stateOfPathEntry(int state) { return state < 0 ? -1 - state : state; }

// The weight of typing the typed code `code` as a key inserted from letter
// state s and staying there. REQUIRES: word.inserts, 0 <= s < word.n.
inline double insertedKeyWeight(const TrellisTables& word, int code, int s) {
  return word.stay[s] * word.insertion[code * word.n + s];
}

// The index of a typed character in TrellisTables::emission.
inline int typedCode(char c) { return isLowerLetter(c) ? letterKey(c) : alphabetSize; }

// Prepares `word`, every one of its bytes (any codes, a NUL too; each is
// lower-cased as typing does), from `tables`. Costs O(length^2), and the tables' first use of each
// length and code.
void prepareWord(ChannelTables& tables, std::string_view word, TrellisTables* prepared);

// Whether every entry of `prepared` is a finite number. It is for a word of
// letters a-z under any parameters whose probabilities lie from 0 to 1 and
// whose degrees are finite and above 0; in the model flavour the table of
// another character (whose weights grow with its negative ring distances)
// can overflow.
bool hasFiniteEntries(const TrellisTables& prepared);

// The part of the plain move from `from` (-1: the start) that lands on `to`
// which dropped the double to - 1: 0 unless the word undoubles.
inline double undoubleMoveWeight(const TrellisTables& word, int from, int to) {
  if (!word.undoubles) return 0.0;
  return from < 0 ? word.initialUndouble[to] : word.intoUndouble[to * word.n + from];
}

}  // namespace typosim

#endif  // TYPOSIM_MODELS_CHANNEL_TABLES_H_
