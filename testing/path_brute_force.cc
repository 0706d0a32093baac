// Brute force over every path of cognitive states.
#include "testing/path_brute_force.h"

#include <algorithm>

#include "models/alphabet.h"
#include "models/insertion_model.h"
#include "models/keyboard_layout.h"
#include "models/keyboard_model.h"
#include "models/sampler.h"
#include "models/spelling_model.h"

namespace typosim {

namespace {

std::vector<double> taken(const std::vector<double>& table, TableFlavour flavour) {
  if (flavour == TableFlavour::kModel) return table;
  std::vector<double> realised(table.size());
  realisedPrTable(table.data(), static_cast<int>(table.size()), realised.data());
  return realised;
}

double insertedKeyChance(const WordTables& tables, int s, char typed) {
  return typed >= 'a' && typed <= 'z' ? tables.inserted[s][typed - 'a'] : 0.0;
}

// A path so far: the states typed and the product of its factors.
struct Partial {
  std::vector<int> attempts;
  double chance;
};

void extend(const WordTables& tables, const std::string& typed, int landed, const Partial& path,
            TypedPaths* paths);

// Whether the plain move from `landed` (-1: the start) into letter j may
// drop it: j is the second of a doubled pair, and from the start not the
// last letter.
bool mayDrop(const WordTables& tables, int landed, int j) {
  return !tables.undouble.empty() && j >= 1 && j != landed &&
         tables.letters[j] == tables.letters[j - 1] && (landed >= 0 || j + 1 < tables.n);
}

// Lands a plain move of chance `move` from `landed` on letter j and types
// the next key there, or, when the move drops the double j, goes on to
// j + 1 (or ends, at the final state, once every key is typed).
void land(const WordTables& tables, const std::string& typed, int landed, int j, double move,
          const Partial& path, TypedPaths* paths) {
  size_t length = path.attempts.size();
  bool drops = mayDrop(tables, landed, j);
  for (int drop = 0; drop <= (drops ? 1 : 0); ++drop) {
    Partial next = path;
    next.chance = next.chance * move;
    if (drops) next.chance = next.chance * tables.undouble[drop];
    int to = j + drop;
    if (to == tables.n) {
      if (length == typed.size()) paths->byStates[next.attempts] += next.chance;
      continue;
    }
    next.chance = next.chance * keyChance(tables, to, typed[length]);
    next.attempts.push_back(to);
    extend(tables, typed, to, next, paths);
  }
}

// Follows every move from the state `landed` (-1 before the first), typing
// `typed` key by key; a path that has typed all of it may end.
void extend(const WordTables& tables, const std::string& typed, int landed, const Partial& path,
            TypedPaths* paths) {
  int n = tables.n;
  size_t length = path.attempts.size();
  if (landed >= 0 && length == typed.size()) {
    double chance = path.chance * tables.transition[landed][n];
    paths->byStates[path.attempts] += chance;
    if (mayDrop(tables, landed, n - 1)) {  // into the last letter, dropping it
      land(tables, typed, landed, n - 1, tables.transition[landed][n - 1], path, paths);
    }
    return;
  }
  const std::vector<double>& row = landed < 0 ? tables.initial : tables.transition[landed];
  int size = landed < 0 ? n : n + 1;
  for (int index = 0; index < static_cast<int>(row.size()); ++index) {
    if (row[index] == 0.0 || (landed >= 0 && index == n)) continue;  // n: final, above
    Partial next = path;
    if (landed >= 0 && index == 2 * n) {  // the stay of an inserted key
      next.chance = next.chance * row[index];
      next.chance = next.chance * insertedKeyChance(tables, landed, typed[length]);
      next.attempts.push_back(insertedKeyState(landed));
      extend(tables, typed, landed, next, paths);
    } else if (index < size && length < typed.size()) {
      land(tables, typed, landed, index, row[index], path, paths);
    } else if (index < size) {
      continue;
    } else if (length + 2 <= typed.size()) {  // a swap into j: j + 1 typed, then j
      int j = index - size;
      next.chance = next.chance * row[index];
      next.chance = next.chance * keyChance(tables, j + 1, typed[length]);
      next.chance = next.chance * keyChance(tables, j, typed[length + 1]);
      next.attempts.push_back(j + 1);
      next.attempts.push_back(j);
      extend(tables, typed, j + 1, next, paths);
    }
  }
}

// Whether b is taken before a among equally likely paths.
bool takenBefore(const std::vector<int>& b, const std::vector<int>& a) {
  return std::vector<int>(b.rbegin(), b.rend()) < std::vector<int>(a.rbegin(), a.rend());
}

}  // namespace

WordTables wordTablesOf(const TypistParameters& typist, const std::string& word,
                        TableFlavour flavour) {
  int n = static_cast<int>(word.size());
  WordTables tables = {n, std::vector<double>(2 * n - 1), {}, {}, {}, {}, {}};
  for (char c : word) tables.letters += lowerCaseLetter(c);
  if (typist.P_undouble != 0.0) {
    tables.undouble = taken({1.0 - typist.P_undouble, typist.P_undouble}, flavour);
  }
  buildInitialPrTable(typist.model, tables.initial.data(), n);
  splitSwapMoves(typist.P_swap, n, tables.initial.data(), n);
  tables.initial = taken(tables.initial, flavour);
  for (int s = 0; s < n; ++s) {
    std::vector<double> row(2 * n + 1);
    buildTransitionPrTable(typist.model, row.data(), n + 1, s);
    splitSwapMoves(typist.P_swap, n, row.data(), n + 1);
    row.resize(splitInsertStayIfAny(typist.insert.P_insert, n, s, row.data(), 2 * n));
    tables.transition.push_back(taken(row, flavour));
    std::vector<double> inserted(26, 0.0);
    if (s + 1 < n) {
      buildInsertionPrTable(typist, letterKey(lowerCaseLetter(word[s])),
                            letterKey(lowerCaseLetter(word[s + 1])), inserted.data());
    }
    tables.inserted.push_back(taken(inserted, flavour));
    std::vector<double> keys(26);
    buildChosenKeyboardPrTable(typist.model, typist.keyboard, lowerCaseLetter(word[s]),
                               keys.data());
    tables.keys.push_back(taken(keys, flavour));
  }
  return tables;
}

double keyChance(const WordTables& tables, int s, char typed) {
  return typed >= 'a' && typed <= 'z' ? tables.keys[s][typed - 'a'] : 0.0;
}

TypedPaths pathsTyping(const WordTables& tables, const std::string& typed) {
  TypedPaths paths;
  extend(tables, typed, -1, {{}, 1.0}, &paths);
  for (const auto& path : paths.byStates) {
    paths.sum += path.second;
    paths.highest = std::max(paths.highest, path.second);
  }
  for (const auto& path : paths.byStates) {
    if (paths.highest == 0.0 || path.second * (1.0 + 1e-9) < paths.highest) continue;
    paths.tie = paths.tie || !paths.first.empty();
    if (paths.first.empty() || takenBefore(path.first, paths.first)) {
      paths.first = path.first;
      paths.firstChance = path.second;
    }
  }
  return paths;
}

std::vector<std::string> stringsOver(const std::string& letters, int maxLength) {
  std::vector<std::string> strings = {""};
  std::vector<std::string> all;
  for (int length = 1; length <= maxLength; ++length) {
    std::vector<std::string> longer;
    for (const std::string& s : strings) {
      for (char c : letters) longer.push_back(s + c);
    }
    all.insert(all.end(), longer.begin(), longer.end());
    strings = longer;
  }
  return all;
}

}  // namespace typosim
