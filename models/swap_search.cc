// The letter-bounded search of a tree for tables whose moves may swap.
#include "models/swap_search.h"

#include <algorithm>
#include <cmath>

#include "models/alphabet.h"
#include "models/chain_lengths.h"
#include "models/typing_probability.h"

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

// The largest chance for `code` of a letter of `letters` in a table of
// tabulateMostOfSets: the largest of its three parts' (max is exact, so it
// is the largest over the letters one by one). REQUIRES: code < 26.
double mostOfLetters(const std::vector<double>& most, unsigned letters, int code) {
  const double* rows = most.data() + code;
  return std::max(std::max(rows[(letters & 511) * alphabetSize],
                           rows[(512 + ((letters >> 9) & 511)) * alphabetSize]),
                  rows[(1024 + (letters >> 18)) * alphabetSize]);
}

// The letters' largest chance to type `code`.
double mostLikely(const SwapSearch& search, unsigned letters, int code) {
  return mostOfLetters(search.mostKeys, letters, code);
}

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
  search.movesMadeFor = search.doubled;
}

// The most that an insertion table of a letter of `letters` before a letter
// of `nexts` gives `code`: no more than the most of the tables after any of
// the first, nor than that of the tables before any of the second.
double insertedAmong(const SwapSearch& search, unsigned letters, unsigned nexts, int code) {
  return std::min(mostOfLetters(search.mostInsertedAfter, letters, code),
                  mostOfLetters(search.mostInsertedBefore, nexts, code));
}

// The most that a key inserted from state s types `code`, at most that of
// any word below the branch: the prefix's own table while s + 1 <= depth,
// the best of the letters `next` may stand for at s = depth, and further on
// the most among the letters standing at s (`here`) before those at s + 1
// (`next`).
double insertedBound(const SwapSearch& search, int depth, int s, unsigned here, unsigned next,
                     int code) {
  if (code == alphabetSize) return 0.0;
  if (s < depth) {
    return search.inserted[(search.prefix[s] - 'a') * 26 + search.prefix[s + 1] - 'a'][code];
  }
  if (s > depth) return insertedAmong(search, here, next, code);
  double most = 0.0;
  const double* const* row = &search.inserted[(search.prefix[s] - 'a') * 26];
  for (unsigned bits = next; bits != 0; bits &= bits - 1) {
    most = std::max(most, row[__builtin_ctz(bits)][code]);
  }
  return most;
}

// The forward pass over the bounding tables of the branch whose letters are
// the prefix's up to state `depth`, then at each later state s any of
// `later`[s - depth - 1], the letters standing at s below the branch: every
// word below it has each emission at most the bounding one, and the pass
// only adds and multiplies numbers of at least 0, so its score is at most
// the pass's.
double logForwardBound(SwapSearch& search, int depth, const unsigned* later) {
  int n = search.tree->length;
  if (search.tables->record().P_undouble != 0.0) boundMoves(search, depth);
  for (int code : search.typedCodes) {
    double* row = &search.bounding.emission[code * n];
    for (int s = 0; s <= depth; ++s) row[s] = search.keys[search.prefix[s] - 'a'][code];
    for (int s = depth + 1; s < n; ++s) row[s] = mostLikely(search, later[s - depth - 1], code);
    if (!search.bounding.inserts) continue;
    double* inserted = &search.bounding.insertion[code * n];
    for (int s = 0; s + 1 < n; ++s) {
      unsigned here = s > depth ? later[s - depth - 1] : 0u;
      unsigned next = s >= depth ? later[s - depth] : 0u;
      inserted[s] = insertedBound(search, depth, s, here, next, code);
    }
  }
  return logProbabilityOfTyping(search.bounding, search.typed->c_str());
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
    logBound = logForwardBound(search, depth, later) + search.tree->maxLogPrior(child);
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

// The inserted keys' scale of SwapSearch for `typed`.
void prepareInsertedKeys(ChannelTables& tables, const std::string& typed, SwapSearch* search) {
  search->inserts = tables.record().insert.P_insert != 0.0;
  if (!search->inserts) return;
  for (int pair = 0; pair < 26 * 26; ++pair) {
    search->inserted[pair] = tables.insertion(pair / 26, pair % 26).data();
  }
  search->keyScale.assign(typed.size(), 0.0);
  for (size_t i = 0; i < typed.size(); ++i) {
    int code = typedCode(typed[i]);
    for (int letter = 0; letter < 26; ++letter) {
      search->keyScale[i] = std::max(search->keyScale[i], search->keys[letter][code]);
    }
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
  search.typedCodes.clear();
  for (char t : typed) {
    int code = typedCode(t);
    if (std::find(search.typedCodes.begin(), search.typedCodes.end(), code) ==
        search.typedCodes.end()) {
      search.typedCodes.push_back(code);
    }
  }
  prepareInsertedKeys(tables, typed, &search);
  search.prefix.assign(tree.length, 'a');
  prepareWord(tables, search.prefix.c_str(), &search.bounding);
  search.movesMadeFor.clear();
  search.order.resize(tree.length * 26);
  searchByLetters(search, search.tree->root(), 0, 0u, top);
}

}  // namespace typosim
