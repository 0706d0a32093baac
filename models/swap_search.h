// The corrector's search through one letter tree when moves may swap or
// keys be inserted: a swap types the next letter first, and an inserted key
// depends on the next letter, so a prefix's forward columns do not settle
// its states, and each branch is bounded by letters instead: the chance of
// the typed length times the branch's best letter (or the best inserted
// key) for each character, then a forward pass, swaps and inserted keys
// included, over tables that give each state the most any word below can
// have there (and, with dropped doubles, moves that are at least any word's
// below).
#ifndef TYPOSIM_MODELS_SWAP_SEARCH_H_
#define TYPOSIM_MODELS_SWAP_SEARCH_H_

#include <string>
#include <utility>
#include <vector>

#include "models/channel_tables.h"
#include "models/letter_sets.h"
#include "models/lexicon.h"
#include "models/top_words.h"

namespace typosim {

// The state and working space of the search through one tree, reused from
// tree to tree and word to word.
struct SwapSearch {
  const Lexicon* lexicon = nullptr;
  const LexiconTree* tree = nullptr;
  const ScaledTyping* typing = nullptr;
  ChannelTables* tables = nullptr;
  const std::string* typed = nullptr;
  double lengthChance = 0.0;    // the chain types exactly the typed length
  std::vector<double> lengths;  // lengthChanceWithSwaps's working space
  const double* keys[26] = {};  // keys[letter][code]: the keyboard table of each letter
  // The most that a letter of a set gives each code, in three tables of
  // 3 x 512 x 26 numbers, filled once by startSwapSearch (see
  // mostOfLetters): mostKeys of the keyboard tables, mostInsertedAfter of
  // insertedAfter, mostInsertedBefore of insertedBefore.
  std::vector<double> mostKeys, mostInsertedAfter, mostInsertedBefore;
  std::vector<int> typedCodes;  // the distinct codes of the typed word
  // The rows of the three tables above with the typed word's codes alone,
  // in the order of typedCodes, made for the codes `compactedFor`.
  std::vector<double> typedMostKeys, typedMostInsertedAfter, typedMostInsertedBefore;
  std::vector<int> compactedFor;
  // With inserted keys: inserted[a * 26 + b][code], the insertion table of
  // letter a before letter b; insertedAfter[a][code], the most of the
  // tables of a before any letter, and insertedBefore[b][code], of any
  // letter before b.
  bool inserts = false;
  const double* inserted[26 * 26] = {};
  double insertedAfter[26][27] = {};
  double insertedBefore[26][27] = {};
  // For each typed character i: keyScale[i], the largest chance that a
  // letter's key types it (ScaledTyping's scale); mostChance[i], the larger
  // of that and the largest chance of an inserted key; logTail[i], the sum
  // of the logs of mostChance from i on (0 at the typed length).
  std::vector<double> keyScale, mostChance, logTail;
  // For each column i, a bound on how much the characters after it and
  // the moves still to make can multiply a path of `bounding`, and the
  // most weight of its swaps out of a state (BoundedColumns).
  std::vector<double> tailFactor;
  double swapsOut = 0.0;
  std::string prefix;  // the letters of the branch being searched
  // An n-letter word's tables whose emission of each typed code from each
  // state is the most that any word below a branch can have there.
  TrellisTables bounding;
  // With P_undouble above 0: per letter, whether the branch's words drop a
  // double there (known within the prefix, unknown below it).
  std::vector<Doubled> doubled;
  std::vector<Doubled> movesMadeFor;          // the doubles of the moves in `bounding`, if any
  std::vector<std::pair<double, int>> order;  // per depth: children by bound
};

// Readies `search` for the tables of one corrector: the largest chances of
// letter sets that every typed word's search reads. REQUIRES: `tables` is
// the one every later search of `search` is given.
void startSwapSearch(ChannelTables& tables, SwapSearch* search);

// Searches `tree` for `typed`, scaled as `typing`, offering its words to
// `top`. REQUIRES: `typing` filled by scaleTyping for `typed` from
// `tables`; startSwapSearch called with `tables`.
void searchTreeBySwapBounds(const Lexicon& lexicon, const LexiconTree& tree, ChannelTables& tables,
                            const std::string& typed, const ScaledTyping& typing, TopWords& top,
                            SwapSearch& search);

}  // namespace typosim

#endif  // TYPOSIM_MODELS_SWAP_SEARCH_H_
