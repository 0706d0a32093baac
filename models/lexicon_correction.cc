// The corrector's exact pruned search over the lexicon's letter trees.
#include "models/lexicon_correction.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "models/typing_probability.h"

namespace {

const double minusInfinity = -std::numeric_limits<double>::infinity();

// The most numbers (32 MB) a tree's ending bounds may take for one typed
// word; past it, as for very long typings, branches are bounded by the
// letters at each position alone.
const double kMostEndingNumbers = 1 << 22;

// The typed word's emissions scaled so that the likeliest letter of each
// typed character has 1: the scaled score of any word is its probability
// over exp(logScale).
struct ScaledTyping {
  int length;
  std::vector<double> emission;  // emission[letter * length + i]
  // best[(part * 512 + bits) * length + i]: the largest scaled chance that
  // typed character i comes from one of the letters 9 * part + b, b a bit
  // of `bits` (0 for none). A letter set's best at each character is the
  // largest of three such rows.
  std::vector<double> best;
  double logScale;
};

// The three rows of ScaledTyping::best for `letters` (bit c for 'a' + c).
struct BestRows {
  const double* row[3];
};

BestRows bestRowsOf(const ScaledTyping& typing, unsigned letters) {
  const double* best = typing.best.data();
  size_t length = static_cast<size_t>(typing.length);
  return {{best + (letters & 511) * length, best + (512 + ((letters >> 9) & 511)) * length,
           best + (1024 + (letters >> 18)) * length}};
}

// The largest scaled chance that a letter of the set of `rows` types
// character i; 0 for the empty set.
double bestAt(const BestRows& rows, int i) {
  return std::max(std::max(rows.row[0][i], rows.row[1][i]), rows.row[2][i]);
}

// Fills ScaledTyping::best, each set from the set without its highest bit.
void tabulateBestOfLetters(ScaledTyping* scaled) {
  int length = scaled->length;
  scaled->best.assign(3 * 512 * static_cast<size_t>(length), 0.0);
  for (int part = 0; part < 3; ++part) {
    double* rows = &scaled->best[part * 512 * static_cast<size_t>(length)];
    for (int high = 0; high < 9 && part * 9 + high < 26; ++high) {
      for (int low = 0; low < (1 << high); ++low) {
        double* row = rows + ((1 << high) | low) * static_cast<size_t>(length);
        const double* without = rows + low * static_cast<size_t>(length);
        for (int i = 0; i < length; ++i) {
          row[i] = std::max(without[i], scaled->emission[(part * 9 + high) * length + i]);
        }
      }
    }
  }
}

// False when some typed character no letter can type.
bool scaleTyping(ChannelTables& tables, const std::string& typed, ScaledTyping* scaled) {
  scaled->length = static_cast<int>(typed.size());
  scaled->emission.assign(26 * typed.size(), 0.0);
  scaled->logScale = 0.0;
  for (int i = 0; i < scaled->length; ++i) {
    int code = typedCode(typed[i]);
    if (code == 26) return false;
    double largest = 0.0;
    for (int letter = 0; letter < 26; ++letter) {
      double chance = keyboardTableOf(tables, static_cast<char>('a' + letter))[code];
      scaled->emission[letter * scaled->length + i] = chance;
      largest = std::max(largest, chance);
    }
    if (!(largest > 0.0)) return false;
    for (int letter = 0; letter < 26; ++letter) scaled->emission[letter * scaled->length + i] /= largest;
    scaled->logScale += std::log(largest);
  }
  tabulateBestOfLetters(scaled);
  return true;
}

// The spelling chain of n-letter words read for bounds on a typing of
// `length` characters.
struct ChainBounds {
  int n;
  int length;
  const double* initial;
  const double* rows;  // row s: n + 1 entries
  // movingOn[s * (length + 1) + m]: the chance of moving from letter state
  // s to any later letter state and typing exactly m characters from there
  // to the final state.
  std::vector<double> movingOn;
  // skipping[d]: the chance that the first state is d or later and the
  // chain types exactly `length` characters.
  std::vector<double> skipping;
  // ends[j * (length + 1) + m]: the chance that the chain entering letter
  // state j types exactly m characters before the final state.
  std::vector<double> ends;
  // A ratio r with transition(j, k) <= transition(j, j + 1) r^(k - j - 1)
  // for all letter states j < k, and initial[k] <= initial[j] r^(k - j) for
  // j < k (the skips fall off as a power, so r is the power's base, raised a
  // little against rounding); -1 when no finite ratio holds (a table with a
  // 0 before a skip it allows), or when its powers up to the word's length
  // pass 2^256, so that the bounds built on them could overflow (deg_sp far
  // below 1 for a long word).
  double skipRatio;
  // aheadEnds[d * (length + 1) + m], with a skip ratio r, for d = 0 to n:
  // the sum over letter states j >= d of r^(j - d) ends[j][m].
  std::vector<double> aheadEnds;
};

double transitionOf(const ChainBounds& chain, int from, int to) {
  return chain.rows[from * (chain.n + 1) + to];
}

// Fills `lengths` with ChainBounds::ends of `chain` for a typing of
// `length` characters.
void typingLengths(const ChainBounds& chain, int length, std::vector<double>* lengths) {
  int n = chain.n;
  std::vector<double>& ends = *lengths;
  ends.assign(n * (length + 1), 0.0);
  for (int m = 1; m <= length; ++m) {
    for (int j = n - 1; j >= 0; --j) {
      double sum = m == 1 ? transitionOf(chain, j, n) : 0.0;
      if (m > 1) {
        for (int k = j; k < n; ++k) sum += transitionOf(chain, j, k) * ends[k * (length + 1) + m - 1];
      }
      ends[j * (length + 1) + m] = sum;
    }
  }
}

// The largest ratio of each entry of `table` from `first` to `last` - 1
// to the one before it, at least `ratio`; -1 when a 0 comes before an
// entry above 0.
double largestRatio(const double* table, int first, int last, double ratio) {
  for (int k = first; k + 1 < last && ratio >= 0.0; ++k) {
    if (!(table[k + 1] > 0.0)) continue;
    if (!(table[k] > 0.0) || !std::isfinite(table[k + 1] / table[k])) return -1.0;
    ratio = std::max(ratio, table[k + 1] / table[k]);
  }
  return ratio;
}

// ChainBounds::skipRatio of the chain's tables.
double skipRatioOf(const ChainBounds& chain) {
  double ratio = largestRatio(chain.initial, 0, chain.n, 0.0);
  for (int j = 0; j < chain.n; ++j) {
    ratio = largestRatio(chain.rows + j * (chain.n + 1), j + 1, chain.n, ratio);
  }
  if (ratio < 0.0) return -1.0;
  ratio *= 1.0 + 1e-12;
  return std::pow(ratio, chain.n) <= 0x1p256 ? ratio : -1.0;
}

void boundChain(ChannelTables& tables, int n, int length, ChainBounds* chain) {
  const double* spelling = spellingTablesOf(tables, n);
  chain->n = n;
  chain->length = length;
  chain->initial = spelling;
  chain->rows = spelling + n;
  chain->skipRatio = skipRatioOf(*chain);
  typingLengths(*chain, length, &chain->ends);
  const std::vector<double>& ends = chain->ends;
  chain->aheadEnds.assign((n + 1) * (length + 1), 0.0);
  for (int d = n - 1; d >= 0 && chain->skipRatio >= 0.0; --d) {
    for (int m = 0; m <= length; ++m) {
      chain->aheadEnds[d * (length + 1) + m] =
          ends[d * (length + 1) + m] + chain->skipRatio * chain->aheadEnds[(d + 1) * (length + 1) + m];
    }
  }
  chain->skipping.assign(n + 1, 0.0);
  for (int d = n - 1; d >= 0; --d) {
    chain->skipping[d] = chain->skipping[d + 1] + chain->initial[d] * ends[d * (length + 1) + length];
  }
  chain->movingOn.assign(n * (length + 1), 0.0);
  for (int s = 0; s < n; ++s) {
    double* here = &chain->movingOn[s * (length + 1)];
    for (int d = n - 1; d > s; --d) {
      for (int m = 1; m <= length; ++m) here[m] += transitionOf(*chain, s, d) * ends[d * (length + 1) + m];
    }
  }
}

// The score of lexicon word `word` for `typed`: the one computation of it,
// shared by the search and correctExhaustively so that both list the same
// bits.
double scoreOf(const Lexicon& lexicon, ChannelTables& tables, const std::string& typed, int word,
               PreparedWord* prepared) {
  prepareWord(tables, lexicon.word(word), prepared);
  return logProbabilityOfTyping(*prepared, typed) + lexicon.logPrior(word);
}

// Rounding allowed for in each pruning decision, per typed character, as a
// share of the larger of 1 and the score's magnitude. A bound and a score
// are each reached from the tables by adding, multiplying and taking the
// largest of numbers of at least 0, under 4 (length + 2) (n + 2) roundings
// along any chain of them for a typing of `length` characters and words of
// n < 100 letters; each rounding moves a result by a share of at most
// 2^-53, so each is within a share of 5e-14 (length + 2) of its exact
// value while it stays above 2^-960 (boundsHeld sees to that). The log of
// the scale and of the result, and the sum with the prior, add at most
// 2^-52 (length + 2) of the terms' magnitudes, which have one sign but for
// a bound somewhat above 1. Both stay far inside 1e-10 (length + 2).
const double kRoundingPerCharacter = 1e-10;

// The best words so far, worst first, scored as correctExhaustively scores
// them, and the margin a pruning decision allows for rounding.
struct BestWords {
  int k;
  std::vector<Correction> kept;  // a heap: the worst on top
  double share;                  // kRoundingPerCharacter x (the typed length + 2)
  PreparedWord prepared;         // the word being scored
};

BestWords startBestWords(int k, const std::string& typed) {
  BestWords best;
  best.k = k;
  best.share = kRoundingPerCharacter * (static_cast<double>(typed.size()) + 2.0);
  return best;
}

// Whether a is a better correction than b: a higher score, or the same
// score and earlier in the lexicon.
bool better(const Correction& a, const Correction& b) {
  if (a.logScore != b.logScore) return a.logScore > b.logScore;
  return a.word < b.word;
}

void offer(BestWords& best, Correction candidate) {
  if (candidate.logScore == minusInfinity) return;
  if (static_cast<int>(best.kept.size()) == best.k) {
    if (!better(candidate, best.kept.front())) return;
    std::pop_heap(best.kept.begin(), best.kept.end(), better);
    best.kept.pop_back();
  }
  best.kept.push_back(candidate);
  std::push_heap(best.kept.begin(), best.kept.end(), better);
}

// The rounding margin of a decision against `threshold`.
double marginAt(const BestWords& best, double threshold) {
  return best.share * std::max(1.0, std::fabs(threshold));
}

// Whether a branch whose scores are at most about exp(logBound) (up to the
// rounding of kRoundingPerCharacter) can still enter: the margin keeps
// rounding from pruning a word that ties the K-th.
bool mayEnter(const BestWords& best, double logBound) {
  if (static_cast<int>(best.kept.size()) < best.k) return logBound > minusInfinity;
  double threshold = best.kept.front().logScore;
  return logBound + marginAt(best, threshold) >= threshold;
}

// Offers a word whose score is about exp(logEstimate), up to rounding:
// scored exactly, as correctExhaustively scores it, once the estimate may
// enter, so that the kept scores and the order of ties are that of scoring
// every word.
void offerScored(const Lexicon& lexicon, ChannelTables& tables, const std::string& typed, int word,
                 double logEstimate, BestWords& best) {
  if (!mayEnter(best, logEstimate)) return;
  offer(best, {word, scoreOf(lexicon, tables, typed, word, &best.prepared)});
}

// The least scaled bound times a prior that can still enter: the bar of
// mayEnter in the scaled units, lowered by its margin once more against the
// rounding of the exponential; 0 (no bar) below 2^-1000, where a product
// compared with it could have lost its precision to underflow.
double scaledBar(const BestWords& best, double logScale) {
  if (static_cast<int>(best.kept.size()) < best.k) return 0.0;
  double threshold = best.kept.front().logScore;
  double bar = std::exp(threshold - 2.0 * marginAt(best, threshold) - logScale);
  return bar >= std::ldexp(1.0, -1000) ? bar : 0.0;
}

// The second bound for the trees of one typed word whose chain has a skip
// ratio, chosen as correctFromLexicon's `endingsAfterStates` says. The
// ending bounds cost one pass over a tree's ending classes, paid before its
// first branch; the position bound costs a pass over the later states at
// every branch. Which is cheaper depends on how many branches the search
// must bound: many for a careless typist or a word far from any in the
// lexicon, few for a careful one.
enum class SecondBound { kUnknown, kEndings, kPositions };

// The search through one tree for one typed word. The columns of a prefix's
// states are exact forward probabilities in the scaled units; a branch is
// bounded from them twice over, each time admissibly, the cheap bound first.
struct TreeSearch {
  const Lexicon* lexicon;
  const LexiconTree* tree;
  const ScaledTyping* typing;
  ChainBounds chain;
  std::vector<double> columns;  // columns[s * length + i]: state s at character i
  // Whether the second bound goes through the skip ratio (endingBound or
  // positionBoundBySkipRatio): the chain has one and endingAhead fits in
  // kMostEndingNumbers; otherwise it is positionBoundByMoves.
  bool byRatio;
  // For the whole typed word: endingBound, positionBoundBySkipRatio, or not
  // yet known.
  SecondBound plan;
  // The later states the position bound has passed over in this tree while
  // the plan is not yet known, and how many per ending edge turn it.
  double statesPassed;
  double endingsAfterStates;
  // into[(depth * n + j) * length + i] for j >= depth, unless byRatio:
  // the moves of the prefix's states (0 to depth - 1) into state j after
  // character i.
  std::vector<double> into;
  // ending[depth]: the prefix's moves to the final state after the last
  // character.
  std::vector<double> ending;
  // leaving[depth * (length + 1) + i]: the prefix's moves past state depth
  // after character i, with the chain then typing the rest; entry length is
  // ending[depth].
  std::vector<double> leaving;
  std::vector<double> base;  // per depth: the moves into state depth after character i
  // prefixAhead[depth * length + i], when byRatio, with the skip ratio r: the
  // sum over the prefix's states s of column s at i times
  // transition(s, s + 1) r^(depth - s), which bounds their moves into each
  // later state j after character i, over r^(j - depth - 1).
  std::vector<double> prefixAhead;
  std::vector<double> children;  // per depth: 26 candidate columns
  std::vector<double> later;     // the position bound's pass, later[j * length + i]
  std::vector<double> ahead;     // positionBoundBySkipRatio's running sum
  // endingAhead[c * length + i], once endingsBounded, for the ending class
  // c, whose endings start at position p: a bound on the sum over the
  // states j >= p of r^(j - p) times the chance that the chain, having
  // moved into j before character i, types characters i to the end with
  // one of the class's endings.
  std::vector<double> endingAhead;
  bool endingsBounded;
  std::vector<std::pair<double, int>> order;  // per depth: children by bound
  ChannelTables* tables;
  const std::string* typed;
};

void searchNode(TreeSearch& search, int node, int depth, BestWords& best);

// Offers the word at a leaf, its score estimated from the columns of all
// its states (or, where that sum is not a normal number, taken as it is).
void scoreLeaf(TreeSearch& search, int node, BestWords& best) {
  const LexiconNode& leaf = search.tree->nodes[node];
  int n = search.chain.n;
  int length = search.typing->length;
  double scaled = 0.0;
  for (int s = 0; s < n; ++s) {
    scaled += search.columns[s * length + length - 1] * transitionOf(search.chain, s, n);
  }
  double logEstimate = std::isnormal(scaled)
                           ? std::log(scaled) + search.typing->logScale + search.tree->maxLogPrior(leaf)
                           : std::numeric_limits<double>::infinity();
  offerScored(*search.lexicon, *search.tables, *search.typed, leaf.word, logEstimate, best);
}

// base[i]: the moves of the prefix's states (0 to depth - 1) into state
// `depth` after character i, summed exactly.
void movesInto(TreeSearch& search, int depth, double* base) {
  const ChainBounds& chain = search.chain;
  int length = search.typing->length;
  std::fill(base, base + length, 0.0);
  for (int s = 0; s < depth; ++s) {
    double move = transitionOf(chain, s, depth);
    const double* column = &search.columns[s * length];
    for (int i = 0; i < length; ++i) base[i] += column[i] * move;
  }
}

// Fills the base (the moves into state `depth`), ending and leaving of
// `depth`, from those of depth - 1 and the column of state depth - 1, now
// part of the prefix: when byRatio, leaving through prefixAhead and the
// chain's aheadEnds (with its skip ratio); otherwise through into, the
// moves into each later state, summed exactly.
void enterPrefix(TreeSearch& search, int depth) {
  const ChainBounds& chain = search.chain;
  int n = chain.n, length = search.typing->length;
  bool byRatio = search.byRatio;
  double* base = &search.base[depth * length];
  double* prefixAhead = &search.prefixAhead[depth * length];
  double* into = byRatio ? nullptr : &search.into[depth * n * length];
  if (depth == 0) {
    std::fill(base, base + length, 0.0);
    std::fill(prefixAhead, prefixAhead + length, 0.0);
    if (!byRatio) std::fill(into, into + n * length, 0.0);
    search.ending[0] = 0.0;
  } else {
    const double* column = &search.columns[(depth - 1) * length];
    search.ending[depth] = search.ending[depth - 1] + column[length - 1] * transitionOf(chain, depth - 1, n);
    if (byRatio) {
      double next = transitionOf(chain, depth - 1, depth);
      for (int i = 0; i < length; ++i) {
        prefixAhead[i] = chain.skipRatio * (prefixAhead[i - length] + column[i] * next);
      }
      movesInto(search, depth, base);
    } else {
      const double* before = into - n * length;
      for (int j = depth; j < n; ++j) {
        double move = transitionOf(chain, depth - 1, j);
        for (int i = 0; i < length; ++i) into[j * length + i] = before[j * length + i] + column[i] * move;
      }
      std::copy(into + depth * length, into + (depth + 1) * length, base);
    }
  }
  double* leaving = &search.leaving[depth * (length + 1)];
  const double* aheadEnds = &chain.aheadEnds[(depth + 1) * (length + 1)];
  for (int i = 0; i + 1 < length; ++i) {
    double past = 0.0;
    if (byRatio) {
      past = prefixAhead[i] * aheadEnds[length - 1 - i];
    } else {
      for (int j = depth + 1; j < n; ++j) past += into[j * length + i] * chain.ends[j * (length + 1) + length - 1 - i];
    }
    leaving[i] = past;
  }
  leaving[length - 1] = 0.0;
  leaving[length] = search.ending[depth];
}

// Fills the column of state `depth` for the letter `letter` from the
// moves into it (`base`).
void childColumn(const TreeSearch& search, int depth, int letter, const double* base,
                 double* column) {
  const ScaledTyping& typing = *search.typing;
  double repeat = transitionOf(search.chain, depth, depth);
  const double* emission = &typing.emission[letter * typing.length];
  column[0] = emission[0] * search.chain.initial[depth];
  for (int i = 1; i < typing.length; ++i) {
    column[i] = emission[i] * (base[i - 1] + column[i - 1] * repeat);
  }
}

// The union bound on every word below a child at `depth` + 1 whose state
// `depth` has `column`: the paths that leave the prefix's states after
// character i (from the parent's states, `leaving`, or the child's own) and
// type the rest from later states, each typing any character with the best
// of `letters`, the letters below the child; those that end in the
// prefix's states; and those that skip the whole prefix. rest, the product
// of those best chances from character i + 1 on, grows as i falls.
double unionBound(TreeSearch& search, int depth, const double* column, const double* leaving,
                  unsigned letters) {
  const ChainBounds& chain = search.chain;
  const ScaledTyping& typing = *search.typing;
  int length = typing.length;
  BestRows best = bestRowsOf(typing, letters);
  const double* moving = &chain.movingOn[depth * (length + 1)];
  double bound = leaving[length] + column[length - 1] * transitionOf(chain, depth, chain.n);
  double rest = bestAt(best, length - 1);
  for (int i = length - 2; i >= 0; --i) {
    bound += (leaving[i] + column[i] * moving[length - 1 - i]) * rest;
    rest *= bestAt(best, i);
  }
  return bound + chain.skipping[depth + 1] * rest;
}

// The position bound on every word below a child at `depth` + 1 whose
// state `depth` has `column`: the paths as in unionBound, but each later
// state j types each character with the best of `letters`[j - depth - 1],
// the letters that stand at its own position below the child. For each j
// from the last down, later[i] bounds the chance that the chain, having
// moved into j before character i, types characters i to the end. Every
// move is summed one by one, so it holds for any chain; where endingBound
// applies, it is far cheaper and mostly tighter.
double positionBoundByMoves(TreeSearch& search, int depth, const double* column,
                            const unsigned* letters) {
  const ChainBounds& chain = search.chain;
  const ScaledTyping& typing = *search.typing;
  int n = chain.n, length = typing.length;
  const double* into = &search.into[depth * n * length];
  double bound = search.ending[depth] + column[length - 1] * transitionOf(chain, depth, n);
  for (int j = n - 1; j > depth; --j) {
    const double* row = chain.rows + j * (n + 1);
    BestRows best = bestRowsOf(typing, letters[j - depth - 1]);
    double* later = &search.later[j * length];
    later[length - 1] = bestAt(best, length - 1) * row[n];
    for (int i = length - 2; i >= 0; --i) {
      double moves = 0.0;
      for (int k = j + 1; k < n; ++k) moves += row[k] * search.later[k * length + i + 1];
      later[i] = bestAt(best, i) * (row[j] * later[i + 1] + moves);
    }
    double move = transitionOf(chain, depth, j);
    double sum = chain.initial[j] * later[0];
    for (int i = 0; i + 1 < length; ++i) sum += (into[j * length + i] + column[i] * move) * later[i + 1];
    bound += sum;
  }
  return bound;
}

// The bound on every word below a child at `depth` + 1 whose state `depth`
// has `column`, given ahead[i] at least the sum over the later states j of
// r^(j - depth - 1) times the chance that the chain, having moved into j
// before character i, types characters i to the end with the word's
// letters (r the skip ratio): the paths that end in the prefix's states;
// those that start in a later state (initial[j] is at most
// initial[depth + 1] r^(j - depth - 1)); and those that move into a later
// state after character i, from the parent's states (prefixAhead) or the
// child's (its move to the next state times the same powers of r).
double boundFromAhead(const TreeSearch& search, int depth, const double* column,
                      const double* ahead) {
  const ChainBounds& chain = search.chain;
  int length = search.typing->length;
  const double* prefixAhead = &search.prefixAhead[depth * length];
  double next = transitionOf(chain, depth, depth + 1);
  double bound = search.ending[depth] + column[length - 1] * transitionOf(chain, depth, chain.n) +
                 chain.initial[depth + 1] * ahead[0];
  for (int i = 0; i + 1 < length; ++i) bound += (prefixAhead[i] + column[i] * next) * ahead[i + 1];
  return bound;
}

// positionBoundByMoves when the chain has a skip ratio r: every move to a
// later state is at most the move to the next state times a power of r, so
// the later states' columns are summed once, weighted by those powers:
// ahead[i] = sum over later states j of r^(j - depth - 1) later_j[i].
double positionBoundBySkipRatio(TreeSearch& search, int depth, const double* column,
                                const unsigned* letters) {
  const ChainBounds& chain = search.chain;
  const ScaledTyping& typing = *search.typing;
  int n = chain.n, length = typing.length;
  double ratio = chain.skipRatio;
  double* ahead = search.ahead.data();
  std::fill(ahead, ahead + length, 0.0);
  for (int j = n - 1; j > depth; --j) {
    const double* row = chain.rows + j * (n + 1);
    BestRows best = bestRowsOf(typing, letters[j - depth - 1]);
    double repeat = row[j], onward = j + 1 < n ? row[j + 1] : 0.0;
    double later = bestAt(best, length - 1) * row[n];
    double aheadAfter = ahead[length - 1];  // the next states' sum, before this state joins it
    ahead[length - 1] = later + ratio * aheadAfter;
    for (int i = length - 2; i >= 0; --i) {
      later = bestAt(best, i) * (repeat * later + onward * aheadAfter);
      aheadAfter = ahead[i];
      ahead[i] = later + ratio * aheadAfter;
    }
  }
  return boundFromAhead(search, depth, column, ahead);
}

// Sets (when `first`) or raises each ahead[i] to the bound of boundEndings
// for state j typing with `emission` and the states after it bounded by
// `after`.
void takeLargerAhead(const ChainBounds& chain, int j, int length, const double* emission,
                     const double* after, bool first, double* ahead) {
  const double* row = chain.rows + j * (chain.n + 1);
  double repeat = row[j], onward = j + 1 < chain.n ? row[j + 1] : 0.0, ratio = chain.skipRatio;
  double later = emission[length - 1] * row[chain.n];
  double afterNext = after[length - 1];
  double value = later + ratio * afterNext;
  ahead[length - 1] = first ? value : std::max(ahead[length - 1], value);
  for (int i = length - 2; i >= 0; --i) {
    double afterHere = after[i];
    later = emission[i] * (repeat * later + onward * afterNext);
    value = later + ratio * afterHere;
    ahead[i] = first ? value : std::max(ahead[i], value);
    afterNext = afterHere;
  }
}

// Fills TreeSearch::endingAhead, each class after the classes its edges
// lead to. For an ending w of the class c at position p, let later_j[i] be
// the chance that the chain, having moved into state j >= p before
// character i, types characters i to the end with w's letters, and
// A_j[i] = sum over k >= j of r^(k - j) later_k[i]. A move from j to k > j
// is at most the move to j + 1 times r^(k - j - 1), so
//   later_p[i] <= e(w_p, i) (T(p, p) later_p[i + 1] + T(p, p + 1) A_(p+1)[i + 1]),
//   A_p[i] = later_p[i] + r A_(p+1)[i],
// from later_p[length - 1] = e(w_p, length - 1) T(p, n). These only add and
// multiply numbers of at least 0, so with A_(p+1) raised to the bound of the
// class that follows w_p, they still bound A_p: each edge gives a bound for
// the endings through it, and the class takes the largest at each i.
void boundEndings(TreeSearch& search) {
  const ChainBounds& chain = search.chain;
  const ScaledTyping& typing = *search.typing;
  const LexiconTree& tree = *search.tree;
  int length = typing.length;
  size_t stride = static_cast<size_t>(length);
  if (search.endingAhead.size() < tree.classes.size() * stride) {
    search.endingAhead.resize(tree.classes.size() * stride);
  }
  for (size_t c = 0; c < tree.classes.size(); ++c) {
    const EndingClass& ending = tree.classes[c];
    double* ahead = &search.endingAhead[c * stride];
    if (ending.edgeCount == 0) std::fill(ahead, ahead + length, 0.0);
    for (int e = ending.firstEdge; e < ending.firstEdge + ending.edgeCount; ++e) {
      const double* after = &search.endingAhead[tree.edges[e].target * stride];
      const double* emission = &typing.emission[tree.edges[e].letter * length];
      takeLargerAhead(chain, ending.position, length, emission, after, e == ending.firstEdge, ahead);
    }
  }
  search.endingsBounded = true;
}

// The bound on every word below `child`, whose state `depth` has `column`,
// from the bounds of its ending class; the first call for a tree fills
// them.
double endingBound(TreeSearch& search, int depth, const double* column, const LexiconNode& child) {
  if (!search.endingsBounded) boundEndings(search);
  size_t stride = static_cast<size_t>(search.typing->length);
  return boundFromAhead(search, depth, column, &search.endingAhead[child.endingClass * stride]);
}

// The second bound on every word below `child`, as the plan of SecondBound
// says.
double laterBound(TreeSearch& search, int depth, const double* column, const LexiconNode& child,
                  const unsigned* letters) {
  if (!search.byRatio) return positionBoundByMoves(search, depth, column, letters);
  if (search.plan == SecondBound::kUnknown &&
      search.statesPassed >= search.endingsAfterStates * search.tree->edges.size()) {
    search.plan = SecondBound::kEndings;
  }
  if (search.plan == SecondBound::kEndings) return endingBound(search, depth, column, child);
  if (search.plan == SecondBound::kUnknown) search.statesPassed += search.chain.n - depth - 1;
  return positionBoundBySkipRatio(search, depth, column, letters);
}

// The bound on every word below `child`, whose state `depth` has `column`,
// in the scaled units and without its prior; -1 once the bound times the
// best prior below falls short of `bar`.
double branchBound(TreeSearch& search, int depth, const double* column, const LexiconNode& child,
                   double bar) {
  const double* leaving = &search.leaving[depth * (search.typing->length + 1)];
  double bound = unionBound(search, depth, column, leaving, search.tree->laterLetters(child));
  if (bound * search.tree->maxPrior(child) < bar) return -1.0;
  if (depth + 1 == search.chain.n) return bound;
  const unsigned* letters = search.tree->positionLettersBelow(child);
  bound = std::min(bound, laterBound(search, depth, column, child, letters));
  return bound * search.tree->maxPrior(child) < bar ? -1.0 : bound;
}

void searchChildren(TreeSearch& search, int node, int depth, BestWords& best) {
  int length = search.typing->length;
  const LexiconNode& parent = search.tree->nodes[node];
  enterPrefix(search, depth);
  const double* base = &search.base[depth * length];
  double* columns = &search.children[depth * 26 * length];
  std::pair<double, int>* order = &search.order[depth * 26];
  int entering = 0;
  double bar = scaledBar(best, search.typing->logScale);
  for (int c = 0; c < search.tree->childCount(parent); ++c) {
    const LexiconNode& child = search.tree->nodes[parent.firstChild + c];
    double* column = &columns[c * length];
    childColumn(search, depth, child.letter() - 'a', base, column);
    double bound = branchBound(search, depth, column, child, bar);
    if (bound < 0.0) continue;
    double logBound = std::log(bound) + search.typing->logScale + search.tree->maxLogPrior(child);
    if (mayEnter(best, logBound)) order[entering++] = {logBound, c};
  }
  std::sort(order, order + entering,
            [](const std::pair<double, int>& a, const std::pair<double, int>& b) {
              return a.first > b.first || (a.first == b.first && a.second < b.second);
            });
  for (int e = 0; e < entering; ++e) {
    const std::pair<double, int>& entry = order[e];
    if (!mayEnter(best, entry.first)) break;
    std::copy(&columns[entry.second * length], &columns[entry.second * length] + length,
              &search.columns[depth * length]);
    searchNode(search, parent.firstChild + entry.second, depth + 1, best);
  }
}

void searchNode(TreeSearch& search, int node, int depth, BestWords& best) {
  if (depth == search.chain.n) {
    scoreLeaf(search, node, best);
  } else {
    searchChildren(search, node, depth, best);
  }
}

// Searches one tree with `search`, whose space is reused from tree to tree
// and word to word (assign and resize keep the vectors' room).
void searchTree(const Lexicon& lexicon, const LexiconTree& tree, ChannelTables& tables,
                const std::string& typed, const ScaledTyping& typing, BestWords& best,
                TreeSearch& search) {
  search.lexicon = &lexicon;
  search.tree = &tree;
  search.typing = &typing;
  search.tables = &tables;
  search.typed = &typed;
  boundChain(tables, tree.length, typing.length, &search.chain);
  int n = tree.length, length = typing.length;
  search.byRatio = search.chain.skipRatio >= 0.0 &&
                     tree.classes.size() * static_cast<double>(length) <= kMostEndingNumbers;
  search.columns.resize(n * length);
  if (!search.byRatio) search.into.resize(n * n * length);
  search.base.resize(n * length);
  search.ending.resize(n);
  search.leaving.resize(n * (length + 1));
  search.prefixAhead.resize(n * length);
  search.children.resize(n * 26 * length);
  search.later.resize(n * length);
  search.ahead.resize(length);
  search.statesPassed = 0.0;
  search.endingsBounded = false;
  search.order.resize(n * 26);
  searchNode(search, 0, 0, best);
  if (search.byRatio && search.plan == SecondBound::kUnknown) search.plan = SecondBound::kPositions;
}

// With swaps the forward columns of a prefix do not settle its states (a
// swap into the prefix's last state types the next letter first), so a
// branch is bounded twice over, each time admissibly, the cheap bound first:
// - Each path of the chain that types `length` characters types each of
//   them through the keyboard table of some letter of the word (a swap types
//   two of its letters, each through its own table), so
//     P(typed | w) = sum over those paths of P(path) x prod_i e(letter_i, typed_i)
//                 <= P(the chain types `length` characters) x prod_i max e(c, typed_i),
//   the maximum over the letters c of w. Every word below a node has its
//   letters among the prefix's and the node's laterLetters, and its prior at
//   most the node's maxPrior: the bound with that union holds for all.
// - logForwardBound: the same sum over paths, with each e(state, code) raised
//   to its largest value below the branch.

// The chance that the chain of n-letter words, swaps included, types exactly
// `length` characters before the final state.
double lengthChanceWithSwaps(ChannelTables& tables, int n, int length) {
  const double* initial = spellingTablesOf(tables, n);
  const double* rows = initial + n;
  const double* swaps = swapTablesOf(tables, n);
  // after[j * (length + 1) + m]: having typed letter state j's characters,
  // the chance of typing exactly m more.
  std::vector<double> after(n * (length + 1), 0.0);
  for (int m = 0; m <= length; ++m) {
    for (int j = n - 1; j >= 0; --j) {
      const double* row = rows + j * (n + 1);
      double sum = m == 0 ? row[n] : 0.0;
      for (int k = j; k < n && m >= 1; ++k) sum += row[k] * after[k * (length + 1) + m - 1];
      const double* swap = swaps + (n - 1) * (j + 1);
      for (int t = j; t + 1 < n && m >= 2; ++t) {
        sum += swap[t] * after[(t + 1) * (length + 1) + m - 2];
      }
      after[j * (length + 1) + m] = sum;
    }
  }
  double chance = 0.0;
  for (int j = 0; j < n; ++j) chance += initial[j] * after[j * (length + 1) + length - 1];
  for (int j = 0; j + 1 < n && length >= 2; ++j) {
    chance += swaps[j] * after[(j + 1) * (length + 1) + length - 2];
  }
  return chance;
}

// The product over the typed characters of the best scaled chance that a
// letter of `letters` types each.
double bestLettersChance(const ScaledTyping& typing, unsigned letters) {
  if (letters == 0) return 0.0;
  double product = 1.0;
  BestRows best = bestRowsOf(typing, letters);
  for (int i = 0; i < typing.length; ++i) product *= bestAt(best, i);
  return product;
}

// The search through one tree for one typed word when moves may swap.
struct LetterSearch {
  const Lexicon* lexicon;
  const LexiconTree* tree;
  const ScaledTyping* typing;
  double lengthChance;
  ChannelTables* tables;
  const std::string* typed;
  const double* keys[26];       // keys[letter][code]: the keyboard table of each letter
  std::vector<int> typedCodes;  // the distinct codes of the typed word
  std::string prefix;           // the letters of the branch being searched
  // An n-letter word's tables whose emission of each typed code from each
  // state is the most that any word below a branch can have there.
  PreparedWord bounding;
  std::vector<std::pair<double, int>> order;  // per depth: children by bound
};

// The letters' largest chance to type `code`.
double mostLikely(const LetterSearch& search, unsigned letters, int code) {
  double most = 0.0;
  for (int c = 0; c < 26; ++c) {
    if (letters & (1u << c)) most = std::max(most, search.keys[c][code]);
  }
  return most;
}

// The forward pass over the bounding tables of the branch whose letters are
// the prefix's up to state `depth`, then at each later state s any of
// `later`[s - depth - 1], the letters standing at s below the branch: every
// word below it has each emission at most the bounding one, and the pass
// only adds and multiplies numbers of at least 0, so its score is at most
// the pass's.
double logForwardBound(LetterSearch& search, int depth, const unsigned* later) {
  int n = search.tree->length;
  for (int code : search.typedCodes) {
    double* row = &search.bounding.emission[code * n];
    for (int s = 0; s <= depth; ++s) row[s] = search.keys[search.prefix[s] - 'a'][code];
    for (int s = depth + 1; s < n; ++s) row[s] = mostLikely(search, later[s - depth - 1], code);
  }
  return logProbabilityOfTyping(search.bounding, search.typed->c_str());
}

void searchByLetters(LetterSearch& search, int node, int depth, unsigned prefixLetters,
                     BestWords& best) {
  const LexiconNode& parent = search.tree->nodes[node];
  std::pair<double, int>* order = &search.order[depth * 26];
  int entering = 0;
  for (int c = 0; c < search.tree->childCount(parent); ++c) {
    const LexiconNode& child = search.tree->nodes[parent.firstChild + c];
    unsigned letters =
        prefixLetters | search.tree->laterLetters(child) | (1u << (child.letter() - 'a'));
    double bound = search.lengthChance * bestLettersChance(*search.typing, letters);
    double logBound = std::log(bound) + search.typing->logScale + search.tree->maxLogPrior(child);
    if (!mayEnter(best, logBound)) continue;
    search.prefix[depth] = child.letter();
    const unsigned* later = search.tree->positionLettersBelow(child);
    logBound = logForwardBound(search, depth, later) + search.tree->maxLogPrior(child);
    // With every letter known the bound is the word's own score.
    if (depth + 1 == search.tree->length) {
      offerScored(*search.lexicon, *search.tables, *search.typed, child.word, logBound, best);
    } else if (mayEnter(best, logBound)) {
      order[entering++] = {logBound, c};
    }
  }
  std::sort(order, order + entering,
            [](const std::pair<double, int>& a, const std::pair<double, int>& b) {
              return a.first > b.first || (a.first == b.first && a.second < b.second);
            });
  for (int e = 0; e < entering; ++e) {
    if (!mayEnter(best, order[e].first)) break;
    const LexiconNode& child = search.tree->nodes[parent.firstChild + order[e].second];
    search.prefix[depth] = child.letter();
    searchByLetters(search, parent.firstChild + order[e].second, depth + 1,
                    prefixLetters | (1u << (child.letter() - 'a')), best);
  }
}

void searchTreeByLetters(const Lexicon& lexicon, const LexiconTree& tree, ChannelTables& tables,
                         const std::string& typed, const ScaledTyping& typing, BestWords& best) {
  LetterSearch search;
  search.lexicon = &lexicon;
  search.tree = &tree;
  search.typing = &typing;
  search.lengthChance = lengthChanceWithSwaps(tables, tree.length, typing.length);
  search.tables = &tables;
  search.typed = &typed;
  for (int c = 0; c < 26; ++c) search.keys[c] = keyboardTableOf(tables, static_cast<char>('a' + c));
  for (char t : typed) {
    int code = typedCode(t);
    if (std::find(search.typedCodes.begin(), search.typedCodes.end(), code) ==
        search.typedCodes.end()) {
      search.typedCodes.push_back(code);
    }
  }
  search.prefix.assign(tree.length, 'a');
  prepareWord(tables, search.prefix.c_str(), &search.bounding);
  search.order.resize(tree.length * 26);
  searchByLetters(search, 0, 0, 0u, best);
}

// The trees in the order to search them: lengths nearest the typed one
// first, so that good words set a high bar early.
std::vector<const LexiconTree*> treesByNearness(const Lexicon& lexicon, int length) {
  std::vector<const LexiconTree*> trees;
  for (const LexiconTree& tree : lexicon.trees) trees.push_back(&tree);
  std::stable_sort(trees.begin(), trees.end(), [length](const LexiconTree* a, const LexiconTree* b) {
    return std::abs(a->length - length) < std::abs(b->length - length);
  });
  return trees;
}

// Whether the pruning can be trusted: with k words kept, any word that
// could pass the K-th has a scaled bound (its prior at most the largest) of
// at least 2^-960, where every bound and score holds the precision that
// kRoundingPerCharacter allows for, and no bound that underflowed hid it.
// Otherwise (a typing so unlikely under every word, or fewer than k words
// possible) the words are scored one by one.
bool boundsHeld(const Lexicon& lexicon, const ScaledTyping& typing, const BestWords& best) {
  if (static_cast<int>(best.kept.size()) < best.k) {
    return static_cast<int>(best.kept.size()) == lexicon.wordCount();
  }
  double largestLogPrior = minusInfinity;
  for (const LexiconTree& tree : lexicon.trees) {
    largestLogPrior = std::max(largestLogPrior, tree.maxLogPrior(tree.nodes[0]));
  }
  double scaled = best.kept.front().logScore - largestLogPrior - typing.logScale;
  return scaled > -960.0 * std::log(2.0);
}

}  // namespace

std::vector<Correction> correctFromLexicon(const Lexicon& lexicon, ChannelTables& tables,
                                           const std::string& typed, int k,
                                           double endingsAfterStates) {
  BestWords best = startBestWords(k, typed);
  ScaledTyping typing;
  if (k <= 0 || typed.empty() || !scaleTyping(tables, typed, &typing)) return {};
  // Each thread keeps its search space from word to word.
  thread_local TreeSearch search;
  search.plan = SecondBound::kUnknown;
  search.endingsAfterStates = endingsAfterStates;
  for (const LexiconTree* tree : treesByNearness(lexicon, typing.length)) {
    // The columns of the tree search know no swaps; the letter bound does.
    if (tables.P_swap != 0.0) {
      searchTreeByLetters(lexicon, *tree, tables, typed, typing, best);
    } else {
      searchTree(lexicon, *tree, tables, typed, typing, best, search);
    }
  }
  if (!boundsHeld(lexicon, typing, best)) return correctExhaustively(lexicon, tables, typed, k);
  std::sort(best.kept.begin(), best.kept.end(), better);
  return best.kept;
}

std::vector<Correction> correctExhaustively(const Lexicon& lexicon, ChannelTables& tables,
                                            const std::string& typed, int k) {
  BestWords best = startBestWords(k, typed);
  // A NUL byte, which no key types, would end the typing early.
  if (k <= 0 || typed.find('\0') != std::string::npos) return {};
  for (int word = 0; word < lexicon.wordCount(); ++word) {
    offer(best, {word, scoreOf(lexicon, tables, typed, word, &best.prepared)});
  }
  std::sort(best.kept.begin(), best.kept.end(), better);
  return best.kept;
}
