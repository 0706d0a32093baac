// The letter-bounded search of a tree for tables whose moves may swap.
#include "models/swap_search.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "models/alphabet.h"
#include "models/chain_lengths.h"
#include "models/trellis.h"

namespace typosim {

namespace {

// Fills most[(part * 512 + bits) * 26 + code] with the largest of
// chance(c, code) over the letters c = 9 * part + b, b a bit of `bits` (0
// for none), each set from the set without its highest bit.
template <class Chance>
void tabulateMostOfSets(Chance chance, std::vector<double>* most) {
  most->assign(3 * 512 * alphabetSize, 0.0);
  for (int part = 0; part < 3; ++part) {
    double* rows = &(*most)[part * 512 * alphabetSize];
    for (int high = 0; high < 9 && part * 9 + high < alphabetSize; ++high) {
      for (int low = 0; low < (1 << high); ++low) {
        double* row = rows + ((1 << high) | low) * alphabetSize;
        const double* without = rows + low * alphabetSize;
        for (int code = 0; code < alphabetSize; ++code) {
          row[code] = std::max(without[code], chance(part * 9 + high, code));
        }
      }
    }
  }
}

// The three rows of a table of tabulateMostOfSets whose largest entry for
// each code is the most that a letter of one set gives it.
struct SetRows {
  const double* part[3];
  // The largest of the three parts' (max is exact, so it is the largest
  // over the letters one by one). REQUIRES: code < 26.
  double most(int code) const {
    return std::max(std::max(part[0][code], part[1][code]), part[2][code]);
  }
};

// The rows for `letters` of a table of tabulateMostOfSets, or of its
// compacted copy (compactRows) with `width` codes a row.
SetRows setRows(const std::vector<double>& most, unsigned letters, int width = alphabetSize) {
  const double* rows = most.data();
  return {{rows + (letters & 511) * width, rows + (512 + ((letters >> 9) & 511)) * width,
           rows + (1024 + (letters >> 18)) * width}};
}

// Fills `compact` with the entries of `most`, a table of
// tabulateMostOfSets, for `codes` alone, in their order: a row of the
// typed word's codes is one cache line or two where the whole row is four.
void compactRows(const std::vector<double>& most, const std::vector<int>& codes,
                 std::vector<double>* compact) {
  int width = static_cast<int>(codes.size());
  compact->resize(3 * 512 * codes.size());
  for (int row = 0; row < 3 * 512; ++row) {
    for (int c = 0; c < width; ++c)
      (*compact)[row * width + c] = most[row * alphabetSize + codes[c]];
  }
}

// The largest chance for `code` of a letter of `letters` in a table of
// tabulateMostOfSets. REQUIRES: code < 26.
double mostOfLetters(const std::vector<double>& most, unsigned letters, int code) {
  return setRows(most, letters).most(code);
}

// The most weight of the moves out of one letter state of `word` (its
// plain moves, the final one included, its swaps and the stay of an
// inserted key), at least 1, and of its swaps alone, or of the swaps out of
// the start. Every move of a path multiplies its chance by one such
// weight, and the moves out of a state weigh together at most the first,
// so the chance of the ways on from any state, every emission taken as 1,
// is at most it to the power of the moves still to make. Each is raised by
// a share of 1e-12 against the rounding of its sums.
struct MoveWeights {
  double movesOut = 1.0;
  double swapsOut = 0.0;
};

MoveWeights mostMoveWeights(const TrellisTables& word) {
  int n = word.n;
  MoveWeights most;
  for (double weight : word.initialSwap) most.swapsOut += weight;
  for (int s = 0; s < n; ++s) {
    double plain = 0.0;
    for (int to = s; to <= n; ++to) plain += word.into[to * n + s];
    double swaps = 0.0;
    if (word.swaps) {
      for (int j = s; j + 1 < n; ++j) swaps += word.intoSwap[j * n + s];
    }
    double stay = word.inserts ? word.stay[s] : 0.0;
    most.movesOut = std::max(most.movesOut, plain + swaps + stay);
    most.swapsOut = std::max(most.swapsOut, swaps);
  }
  most.movesOut *= 1.0 + 1e-12;
  most.swapsOut *= 1.0 + 1e-12;
  return most;
}

// SwapSearch's tailFactor for the moves of its bounding tables: for each
// column i, the largest chance of each character after i times the most
// weight of each move still to make (one a character, and the final one).
void boundTails(SwapSearch& search) {
  int length = search.typing->length;
  MoveWeights most = mostMoveWeights(search.bounding);
  double logMovesOut = std::log(most.movesOut);
  search.swapsOut = most.swapsOut;
  search.tailFactor.resize(length);
  for (int i = 0; i < length; ++i) {
    double logTail = search.logTail[i + 1] + static_cast<double>(length - i) * logMovesOut;
    search.tailFactor[i] = std::exp(logTail) * (1.0 + 1e-12);
  }
}

// Columns of the bounding pass that end it as soon as the branch cannot
// enter the list. After column i, every path of the pass is either in a
// state of column i or in a swap from column i - 1 that types character i
// and lands after it (at most the largest chance for character i times
// the most weight of a swap, times column i - 1's sum). Each character
// still to type multiplies a path by at most the largest chance of any key
// for it, and each move by at most mostMoveWeights' movesOut:
// SwapSearch::tailFactor.
// So the pass's result is at most
//   (column i's sum + the paths in a swap) x tailFactor[i],
// and when that, with the branch's best prior, falls below the bar of
// `top`, it is an upper bound that prunes the branch as the pass's own
// result would. Only columns in the units of the start are checked (the
// pass scales a column only once its sum is below 2^-256).
class BoundedColumns : public PowerOfTwoColumns {
 public:
  BoundedColumns(const SwapSearch& search, const TopWords& top, double logPrior)
      : PowerOfTwoColumns(search.bounding.n, search.bounding.swaps),
        search_(search),
        bar_(scaledBar(top, logPrior)),
        lastSum_(1.0) {}

  bool close(int i, double size) {
    if (bar_ > 0.0 && exponent() == 0 && lastUnits_ == 0) {
      double inSwaps = search_.mostChance[i] * search_.swapsOut * lastSum_;
      double bound = (size + inSwaps) * search_.tailFactor[i];
      if (bound < bar_) {
        cutAt_ = std::log(bound);
        return false;
      }
    }
    lastSum_ = size;
    lastUnits_ = exponent();
    return PowerOfTwoColumns::close(i, size);
  }

  double impossible() const { return cutAt_; }

 private:
  const SwapSearch& search_;
  double bar_;          // scaledBar: 0 for no bar
  double lastSum_;      // column i - 1's sum, or 1 for the start's weight
  long lastUnits_ = 0;  // the power of two of lastSum_'s units
  double cutAt_ = -std::numeric_limits<double>::infinity();
};

// The moves of the bounding tables of the branch whose letters are the
// prefix's up to state `depth`: the prefix's own doubles split as its words
// split them, every later letter's moves as large as any word's
// (Doubled::kUnknown). Each entry is then at least what any word below the
// branch has there, computed by the same operations where it is known.
// Siblings mostly share their doubles, so the moves are made again only
// when they differ from the last ones made.
void boundMoves(SwapSearch& search, int depth) {
  int n = search.tree->length;
  search.doubled.assign(n, Doubled::kUnknown);
  for (int t = 1; t <= depth; ++t) {
    search.doubled[t] = dropsDouble(search.prefix, t - 1, t) ? Doubled::kYes : Doubled::kNo;
  }
  if (search.doubled == search.movesMadeFor) return;
  prepareMoves(*search.tables, n, search.doubled.data(), &search.bounding);
  boundTails(search);
  search.movesMadeFor = search.doubled;
}

// The most that an insertion table of a letter of `letters` before a letter
// of `nexts` gives `code`: no more than the most of the tables after any of
// the first, nor than that of the tables before any of the second.
double insertedAmong(const SwapSearch& search, unsigned letters, unsigned nexts, int code) {
  return std::min(mostOfLetters(search.mostInsertedAfter, letters, code),
                  mostOfLetters(search.mostInsertedBefore, nexts, code));
}

// The inserted keys' entries of the bounding tables for state s, each at
// most that of any word below the branch: the prefix's own table while s +
// 1 <= depth, the best of the letters `next` may stand for at s = depth,
// and further on the most among the letters standing at s (`here`) before
// those at s + 1 (`next`).
void boundInsertedKeysAt(SwapSearch& search, int depth, int s, unsigned here, unsigned next) {
  int n = search.tree->length;
  double* column = &search.bounding.insertion[s];
  if (s < depth) {
    const double* table =
        search.inserted[(search.prefix[s] - 'a') * 26 + search.prefix[s + 1] - 'a'];
    for (int code : search.typedCodes) column[code * n] = table[code];
  } else if (s > depth) {
    int width = static_cast<int>(search.typedCodes.size());
    SetRows after = setRows(search.typedMostInsertedAfter, here, width);
    SetRows before = setRows(search.typedMostInsertedBefore, next, width);
    for (int c = 0; c < width; ++c) {
      column[search.typedCodes[c] * n] = std::min(after.most(c), before.most(c));
    }
  } else {
    const double* const* row = &search.inserted[(search.prefix[s] - 'a') * 26];
    for (int code : search.typedCodes) {
      double most = 0.0;
      for (unsigned bits = next; bits != 0; bits &= bits - 1) {
        most = std::max(most, row[__builtin_ctz(bits)][code]);
      }
      column[code * n] = most;
    }
  }
}

// The forward pass over the bounding tables of the branch whose letters are
// the prefix's up to state `depth`, then at each later state s any of
// `later`[s - depth - 1], the letters standing at s below the branch: every
// word below it has each emission at most the bounding one, and the pass
// only adds and multiplies numbers of at least 0, so its score is at most
// the pass's. Each state's entries are filled for every typed code (each a
// letter: scaleTyping refuses other characters) from the same rows. The
// pass stops early, with a bound that still holds, once the branch cannot
// enter `top` with the best prior below it, `logPrior` (BoundedColumns).
double logForwardBound(SwapSearch& search, int depth, const unsigned* later, const TopWords& top,
                       double logPrior) {
  int n = search.tree->length;
  if (search.tables->record().P_undouble != 0.0) boundMoves(search, depth);
  double* emission = search.bounding.emission.data();
  for (int s = 0; s <= depth; ++s) {
    const double* key = search.keys[search.prefix[s] - 'a'];
    for (int code : search.typedCodes) emission[code * n + s] = key[code];
  }
  int width = static_cast<int>(search.typedCodes.size());
  for (int s = depth + 1; s < n; ++s) {
    SetRows letters = setRows(search.typedMostKeys, later[s - depth - 1], width);
    for (int c = 0; c < width; ++c) emission[search.typedCodes[c] * n + s] = letters.most(c);
  }
  if (search.bounding.inserts) {
    for (int s = 0; s + 1 < n; ++s) {
      unsigned here = s > depth ? later[s - depth - 1] : 0u;
      unsigned next = s >= depth ? later[s - depth] : 0u;
      boundInsertedKeysAt(search, depth, s, here, next);
    }
  }
  BoundedColumns columns(search, top, logPrior);
  return forwardTrellis(search.bounding, *search.typed, columns);
}

// The product over the typed characters of the best scaled chance that a
// letter of `letters` types it, or an inserted key when keys are inserted.
double bestCharactersChance(const SwapSearch& search, unsigned letters) {
  if (!search.inserts) return bestLettersChance(*search.typing, letters);
  BestRows best = bestRowsOf(*search.typing, letters);
  double product = 1.0;
  for (int i = 0; i < search.typing->length; ++i) {
    int code = typedCode((*search.typed)[i]);
    product *= std::max(bestAt(best, i),
                        insertedAmong(search, letters, letters, code) / search.keyScale[i]);
  }
  return product;
}

// Each path of the chain that types the typed length types each character
// through the keyboard table of some letter of the word (a swap types two
// of its letters, each through its own table) or as an inserted key, so a
// word's score is at most the chance of that length times, for each
// character, the best of its letters and of the inserted keys: with the
// letters of the prefix and those below the child, and the child's best
// prior, that bounds every word below the child.
void searchByLetters(SwapSearch& search, const LexiconNode& parent, int depth,
                     unsigned prefixLetters, TopWords& top) {
  std::pair<double, int>* order = &search.order[depth * 26];
  int entering = 0;
  for (int c = 0; c < search.tree->childCount(parent); ++c) {
    const LexiconNode& child = search.tree->child(parent, c);
    unsigned letters =
        prefixLetters | search.tree->laterLetters(child) | (1u << (child.letter() - 'a'));
    double bound = search.lengthChance * bestCharactersChance(search, letters);
    double logBound = std::log(bound) + search.typing->logScale + search.tree->maxLogPrior(child);
    if (!mayEnter(top, logBound)) continue;
    search.prefix[depth] = child.letter();
    const unsigned* later = search.tree->positionLettersBelow(child);
    double logPrior = search.tree->maxLogPrior(child);
    logBound = logForwardBound(search, depth, later, top, logPrior) + logPrior;
    // With every letter known the bound is the word's own score.
    if (depth + 1 == search.tree->length) {
      offerScored(*search.lexicon, *search.tables, *search.typed, child.word, logBound, top);
    } else if (mayEnter(top, logBound)) {
      order[entering++] = {logBound, c};
    }
  }
  std::sort(order, order + entering,
            [](const std::pair<double, int>& a, const std::pair<double, int>& b) {
              return a.first > b.first || (a.first == b.first && a.second < b.second);
            });
  for (int e = 0; e < entering; ++e) {
    if (!mayEnter(top, order[e].first)) break;
    const LexiconNode& child = search.tree->child(parent, order[e].second);
    search.prefix[depth] = child.letter();
    searchByLetters(search, child, depth + 1, prefixLetters | (1u << (child.letter() - 'a')), top);
  }
}

// The inserted keys' tables of SwapSearch, and the most of each before any
// letter and after any letter.
void boundInsertedKeys(ChannelTables& tables, SwapSearch* search) {
  for (int a = 0; a < 26; ++a) {
    std::fill(search->insertedAfter[a], search->insertedAfter[a] + 27, 0.0);
    std::fill(search->insertedBefore[a], search->insertedBefore[a] + 27, 0.0);
  }
  for (int pair = 0; pair < 26 * 26; ++pair) {
    const double* table = tables.insertion(pair / 26, pair % 26).data();
    search->inserted[pair] = table;
    for (int code = 0; code < 26; ++code) {
      double& after = search->insertedAfter[pair / 26][code];
      double& before = search->insertedBefore[pair % 26][code];
      after = std::max(after, table[code]);
      before = std::max(before, table[code]);
    }
  }
  tabulateMostOfSets([search](int c, int code) { return search->insertedAfter[c][code]; },
                     &search->mostInsertedAfter);
  tabulateMostOfSets([search](int c, int code) { return search->insertedBefore[c][code]; },
                     &search->mostInsertedBefore);
}

// The inserted keys' tables of SwapSearch, when keys are inserted.
void prepareInsertedKeys(ChannelTables& tables, SwapSearch* search) {
  search->inserts = tables.record().insert.P_insert != 0.0;
  if (!search->inserts) return;
  for (int pair = 0; pair < 26 * 26; ++pair) {
    search->inserted[pair] = tables.insertion(pair / 26, pair % 26).data();
  }
}

// The distinct codes of `typed` in SwapSearch, and the rows of its tables
// of the most of letter sets for those codes alone, made again only when
// the codes differ from the last ones. REQUIRES: `typed` is letters a-z
// (scaleTyping refuses others); prepareInsertedKeys called.
void readTypedCodes(const std::string& typed, SwapSearch* search) {
  std::vector<int>& codes = search->typedCodes;
  codes.clear();
  for (char t : typed) {
    int code = typedCode(t);
    if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
  }
  if (codes == search->compactedFor) return;
  compactRows(search->mostKeys, codes, &search->typedMostKeys);
  if (search->inserts) {
    compactRows(search->mostInsertedAfter, codes, &search->typedMostInsertedAfter);
    compactRows(search->mostInsertedBefore, codes, &search->typedMostInsertedBefore);
  }
  search->compactedFor = codes;
}

// SwapSearch's keyScale, mostChance and logTail for `typed`: the largest
// chance that a letter's key types each character, the larger of that and
// the largest chance of an inserted key (when keys are inserted), and the
// sums of the logs of the latter from each character on.
void boundCharacters(const std::string& typed, SwapSearch* search) {
  int length = static_cast<int>(typed.size());
  search->keyScale.assign(length, 0.0);
  search->mostChance.assign(length, 0.0);
  search->logTail.assign(length + 1, 0.0);
  for (int i = length - 1; i >= 0; --i) {
    int code = typedCode(typed[i]);
    double key = 0.0;
    double inserted = 0.0;
    for (int letter = 0; letter < 26; ++letter) {
      key = std::max(key, search->keys[letter][code]);
      if (search->inserts) inserted = std::max(inserted, search->insertedAfter[letter][code]);
    }
    search->keyScale[i] = key;
    search->mostChance[i] = std::max(key, inserted);
    search->logTail[i] = search->logTail[i + 1] + std::log(search->mostChance[i]);
  }
}

}  // namespace

void startSwapSearch(ChannelTables& tables, SwapSearch* search) {
  tabulateMostOfSets(
      [&tables](int c, int code) {
        return keyboardTableOf(tables, static_cast<char>('a' + c))[code];
      },
      &search->mostKeys);
  if (tables.record().insert.P_insert != 0.0) boundInsertedKeys(tables, search);
}

void searchTreeBySwapBounds(const Lexicon& lexicon, const LexiconTree& tree, ChannelTables& tables,
                            const std::string& typed, const ScaledTyping& typing, TopWords& top,
                            SwapSearch& search) {
  search.lexicon = &lexicon;
  search.tree = &tree;
  search.typing = &typing;
  search.lengthChance = lengthChanceWithSwaps(tables, tree.length, typing.length, &search.lengths);
  search.tables = &tables;
  search.typed = &typed;
  for (int c = 0; c < 26; ++c) search.keys[c] = keyboardTableOf(tables, static_cast<char>('a' + c));
  prepareInsertedKeys(tables, &search);
  readTypedCodes(typed, &search);
  boundCharacters(typed, &search);
  search.prefix.assign(tree.length, 'a');
  prepareWord(tables, search.prefix.c_str(), &search.bounding);
  boundTails(search);
  search.movesMadeFor.clear();
  search.order.resize(tree.length * 26);
  searchByLetters(search, search.tree->root(), 0, 0u, top);
}

}  // namespace typosim
