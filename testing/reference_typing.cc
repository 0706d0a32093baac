// A plain reference of typing an article, recomputing everything per step.
#include "testing/reference_typing.h"

#include <sstream>

#include "console/number_format.h"
#include "models/integer_power.h"
#include "models/parameters.h"
#include "models/random_generator.h"
#include "testing/model_reference.h"

namespace typosim {

namespace {

// One reference run: its record, its generator and its console text.
struct Run {
  const ModelParameters& p;
  RandomGenerator& generator;
  std::ostream& out;
};

// One draw from `table`: report an unsound sum, then scan the running sums
// for the first drawable entry that reaches k / 1001.
int referenceSample(Run& run, const std::vector<double>& table) {
  std::ostream& out = run.out;
  std::vector<double> cumulative;
  double running = 0.0;
  for (double entry : table) cumulative.push_back(running = running + entry);
  double sum = cumulative.back();
  if (sum < 0.999 || sum > 1.001) {
    out << "Something is wrong with a random sampleing\n"
        << "The sum of all probabilities in the table is " << formatNumber(sum) << "\n";
  }
  double r = (nextRandom(run.generator) % 1001) / 1001.0;
  int size = static_cast<int>(table.size());
  for (int i = 0; i < size; ++i) {
    if (cumulative[i] >= r && !(table[i] <= 0.0)) return i;
  }
  for (int i = size - 1; i >= 0; --i) {
    if (!(table[i] <= 0.0)) return i;
  }
  return size - 1;
}

// The key typed when `state` is wanted, with the keyboard's messages.
char referenceTypeChar(Run& run, char state) {
  std::ostream& out = run.out;
  const ModelParameters& p = run.p;
  if (state >= 'A' && state <= 'Z') state = static_cast<char>(state + 32);
  if (state < 'a' || state > 'z') {
    out << "The simulated 1D keyboard only supports the English alphbet\n";
  }
  double normaliser = 0.0;
  for (int i = 1; i <= 25; ++i) normaliser += integerPower(p.deg_kb, -(i <= 13 ? i : 26 - i));
  std::vector<double> table;
  double sum = 0.0;
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    int d = ringDistance(state, letter);
    table.push_back(d == 0 ? p.P_hit : integerPower(p.deg_kb, -d) / normaliser * p.P_miss);
    sum += table.back();
  }
  if (sum > 1.001 || sum < 0.999) {
    out << "[" << state << "]:Wrong:Sum of all probabilities is not 1.0, but" << formatNumber(sum)
        << "\n";
  }
  return static_cast<char>('a' + referenceSample(run, table));
}

// The spelling model's table from `current` over `size` states, or its
// initial table of `size` letters when `current` is -1.
std::vector<double> referenceSpellingTable(const ModelParameters& p, int size, int current) {
  double sum = 0.0;
  for (int i = current + 1; i < size; ++i) sum += integerPower(p.deg_sp, -(i - current));
  std::vector<double> table;
  for (int j = 0; j < size; ++j) {
    if (current < 0)
      table.push_back(integerPower(p.deg_sp, -(j + 1)) / sum);
    else if (j < current)
      table.push_back(0.0);
    else if (j == current)
      table.push_back(p.P_repeat);
    else
      table.push_back(integerPower(p.deg_sp, -(j - current)) / sum * p.P_moveOn);
  }
  return table;
}

// Types one word with its trace, at most 99 keys; returns the typed word.
std::string referenceTypeWord(Run& run, const std::string& word) {
  std::ostream& out = run.out;
  int n = static_cast<int>(word.size());
  int current = referenceSample(run, referenceSpellingTable(run.p, n, -1));
  std::string typed;
  for (bool done = false; !done;) {
    typed += referenceTypeChar(run, word[current]);
    out << "'" << typed.back() << "' pressed, ";
    if (typed.size() == 99) out << "The output buffer is out of space.\n";
    int next = referenceSample(run, referenceSpellingTable(run.p, n + 1, current));
    out << "Current state:" << word[current] << ',' << current << " The next state: ";
    if (next == n)
      out << "The final state\n";
    else
      out << word[next] << ',' << next << "\n";
    done = next == n || typed.size() == 99;
    current = next;
  }
  return typed;
}

}  // namespace

ReferenceTyping referenceTypeWords(const ModelParameters& parameters, RandomGenerator& generator,
                                   const std::vector<std::string>& words) {
  std::ostringstream console;
  Run run = {parameters, generator, console};
  std::string file;
  for (const std::string& word : words) {
    console << "\nSimulate the typing of this word:" << word << "\n";
    file += referenceTypeWord(run, word) + "\n";
    console << "\n";
  }
  return {console.str(), file};
}

}  // namespace typosim
