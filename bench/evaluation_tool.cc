// The two comparison methods of bench/evaluate that are not the typing
// model, standalone and fast: ranking a word list by optimal string
// alignment distance, and a baseline noisy channel of one probability per
// edit kind.
//
// Usage:
//   evaluation_tool osa WORDS < TYPED
//     For each typed word (one a line): the word, the 5 words of WORDS (one
//     a line) of least optimal string alignment distance (substitution,
//     insertion, deletion and the swap of two neighbouring letters, each 1),
//     equal distances in alphabetical order, then "tied" when more than one
//     word has the least distance, else "single"; tab-separated.
//   evaluation_tool baseline TRAIN TEST
//     Fits the baseline channel on the pairs 'wanted<TAB>typed' of TRAIN by
//     maximising the likelihood given that the typing differs from the word,
//     then prints its parameters and the mean log2 of that likelihood over
//     the pairs of TEST.
//
// The baseline channel types a word letter by letter: before each letter
// and after the last it inserts letters, each time going on with
// probability `insert` and then typing one of the 26 letters uniformly;
// each letter is copied, substituted by one of the 25 others uniformly
// (`substitute`) or deleted (`drop`). It is a distribution over all strings,
// and P(typed | wanted) sums every way of producing the typing.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

namespace typosim {

namespace {

std::vector<std::string> linesOf(std::istream& in) {
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The optimal string alignment distance, or more than `limit` when it
// exceeds it (the rows are cut off once every entry is beyond it).
int osaDistance(const std::string& a, const std::string& b, int limit) {
  int n = static_cast<int>(a.size()), m = static_cast<int>(b.size());
  if (std::abs(n - m) > limit) return limit + 1;
  std::vector<int> before(m + 1), previous(m + 1), row(m + 1);
  for (int j = 0; j <= m; ++j) previous[j] = j;
  for (int i = 1; i <= n; ++i) {
    row[0] = i;
    int least = row[0];
    for (int j = 1; j <= m; ++j) {
      int cost = a[i - 1] == b[j - 1] ? 0 : 1;
      int value = std::min({previous[j] + 1, row[j - 1] + 1, previous[j - 1] + cost});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        value = std::min(value, before[j - 2] + 1);
      }
      row[j] = value;
      least = std::min(least, value);
    }
    if (least > limit) return limit + 1;
    before.swap(previous);
    previous.swap(row);
  }
  return previous[m];
}

int rankByDistance(const char* wordsPath) {
  std::ifstream file(wordsPath);
  std::vector<std::string> words = linesOf(file);
  std::sort(words.begin(), words.end());
  for (const std::string& typed : linesOf(std::cin)) {
    std::vector<std::pair<int, std::string>> best;  // the 6 closest, sorted
    for (const std::string& word : words) {
      int limit = best.size() < 6 ? 1000 : best.back().first;
      int d = osaDistance(typed, word, limit);
      if (d > limit || (best.size() == 6 && d == limit)) continue;
      best.insert(std::upper_bound(best.begin(), best.end(), std::make_pair(d, word)), {d, word});
      if (best.size() > 6) best.pop_back();
    }
    std::string line = typed;
    for (size_t i = 0; i < best.size() && i < 5; ++i) line += "\t" + best[i].second;
    bool tied = best.size() > 1 && best[1].first == best[0].first;
    std::printf("%s\t%s\n", line.c_str(), tied ? "tied" : "single");
  }
  return 0;
}

struct Baseline {
  double substitute, drop, insert;
};

// ln P(typed | wanted) in the baseline channel.
double baselineLog(const Baseline& b, const std::string& wanted, const std::string& typed) {
  int n = static_cast<int>(wanted.size()), m = static_cast<int>(typed.size());
  double copy = 1.0 - b.substitute - b.drop;
  std::vector<double> h(m + 1, 0.0), g(m + 1), next(m + 1);
  h[0] = 1.0;
  double logScale = 0.0;
  for (int i = 0;; ++i) {
    double run = 0.0;
    for (int j = 0; j <= m; ++j) {
      run = h[j] + (j > 0 ? run * b.insert / 26.0 : 0.0);
      g[j] = (1.0 - b.insert) * run;
    }
    if (i == n) break;
    double total = 0.0;
    for (int j = 0; j <= m; ++j) {
      double value = g[j] * b.drop;
      if (j > 0) value += g[j - 1] * (typed[j - 1] == wanted[i] ? copy : b.substitute / 25.0);
      next[j] = value;
      total += value;
    }
    for (int j = 0; j <= m; ++j) h[j] = next[j] / total;
    logScale += std::log(total);
  }
  return std::log(g[m]) + logScale;
}

struct Pair {
  std::string wanted, typed;
};

std::vector<Pair> pairsOf(const char* path) {
  std::ifstream file(path);
  std::vector<Pair> pairs;
  for (const std::string& line : linesOf(file)) {
    size_t tab = line.find('\t');
    if (tab != std::string::npos) pairs.push_back({line.substr(0, tab), line.substr(tab + 1)});
  }
  return pairs;
}

// The log-likelihood of the pairs given that each typing differs from its
// word.
double conditionalLog(const Baseline& b, const std::vector<Pair>& pairs) {
  double sum = 0.0;
  for (const Pair& pair : pairs) {
    double same = baselineLog(b, pair.wanted, pair.wanted);
    sum += baselineLog(b, pair.wanted, pair.typed) - std::log(-std::expm1(same));
  }
  return sum;
}

Baseline withField(Baseline b, int field, double value) {
  (field == 0 ? b.substitute : field == 1 ? b.drop : b.insert) = value;
  return b;
}

// Golden-section search of one parameter on (0, limit), others held.
Baseline improveField(const Baseline& b, int field, double limit, const std::vector<Pair>& pairs) {
  double low = 1e-6, high = limit - 1e-6;
  const double ratio = (std::sqrt(5.0) - 1.0) / 2.0;
  for (int step = 0; step < 40; ++step) {
    double x1 = high - ratio * (high - low), x2 = low + ratio * (high - low);
    if (conditionalLog(withField(b, field, x1), pairs) >
        conditionalLog(withField(b, field, x2), pairs)) {
      high = x2;
    } else {
      low = x1;
    }
  }
  return withField(b, field, 0.5 * (low + high));
}

int fitBaseline(const char* trainPath, const char* testPath) {
  std::vector<Pair> train = pairsOf(trainPath), test = pairsOf(testPath);
  Baseline b = {0.1, 0.1, 0.1};
  for (int round = 0; round < 6; ++round) {
    b = improveField(b, 0, 1.0 - b.drop, train);
    b = improveField(b, 1, 1.0 - b.substitute, train);
    b = improveField(b, 2, 1.0, train);
  }
  std::printf("substitute %.6f drop %.6f insert %.6f\n", b.substitute, b.drop, b.insert);
  std::printf("mean log2-likelihood per test pair %.4f\n",
              conditionalLog(b, test) / test.size() / std::log(2.0));
  return 0;
}

}  // namespace

}  // namespace typosim

int main(int argc, char** argv) {
  using namespace typosim;
  std::ios::sync_with_stdio(false);
  if (argc == 3 && std::string(argv[1]) == "osa") return rankByDistance(argv[2]);
  if (argc == 4 && std::string(argv[1]) == "baseline") return fitBaseline(argv[2], argv[3]);
  std::fprintf(stderr, "usage: evaluation_tool osa WORDS < TYPED | baseline TRAIN TEST\n");
  return 2;
}
