// The tables of both models made ready for drawing and kept.
#include "models/kept_tables.h"

#include <cstddef>
#include <cstring>

#include "models/alphabet.h"
#include "models/keyboard_model.h"
#include "models/spelling_model.h"

namespace typosim {

namespace {

const int keyboardSlots = 256;

// The first spelling slot of n-letter words: the lengths 1 to n - 1 before
// it hold 2 + 3 + ... + n slots. Its initial table comes first, then the
// transition from each letter state.
int spellingSlot(int n) { return (n - 1) * (n + 2) / 2; }

bool isReady(const KeptTables& kept, const KeptTable& table) {
  return table.generation == kept.generation;
}

// Prepares the `size` entries that `table` holds into `slot`, now ready.
const DrawTable& keep(KeptTables& kept, KeptTable& slot, const double* table, int size) {
  prepareDrawTable(table, size, &slot.prepared);
  slot.generation = kept.generation;
  return slot.prepared;
}

// The slots of n-letter words, made room for.
KeptTable* spellingSlots(KeptTables& kept, int n) {
  std::size_t needed = static_cast<std::size_t>(spellingSlot(n + 1));
  if (kept.spelling.size() < needed) kept.spelling.resize(needed);
  return &kept.spelling[spellingSlot(n)];
}

}  // namespace

void refreshKeptTables(KeptTables& kept, const ModelParameters& parameters) {
  // The bits compared: a NaN parameter keeps its tables, -0 and 0 do not share them.
  if (std::memcmp(&kept.parameters, &parameters, sizeof parameters) == 0) return;  // NOLINT(bugprone-suspicious-memory-comparison)
  kept.parameters = parameters;
  kept.generation = kept.generation + 1;
}

const DrawTable& keptKeyboardTable(KeptTables& kept, char state) {
  if (kept.keyboard.empty()) kept.keyboard.resize(keyboardSlots);
  KeptTable& slot = kept.keyboard[static_cast<unsigned char>(state)];
  if (isReady(kept, slot)) return slot.prepared;
  double prTable[alphabetSize];
  buildKeyboardPrTable(kept.parameters, state, prTable);
  return keep(kept, slot, prTable, alphabetSize);
}

const DrawTable& keptInitialTable(KeptTables& kept, int n) {
  KeptTable& slot = spellingSlots(kept, n)[0];
  if (isReady(kept, slot)) return slot.prepared;
  double initialPrTable[maxWordLength];
  buildInitialPrTable(kept.parameters, initialPrTable, n);
  return keep(kept, slot, initialPrTable, n);
}

const DrawTable& keptTransitionTable(KeptTables& kept, int size, int currentState) {
  KeptTable& slot = spellingSlots(kept, size - 1)[1 + currentState];
  if (isReady(kept, slot)) return slot.prepared;
  double transitionPrTable[maxWordLength + 1];
  buildTransitionPrTable(kept.parameters, transitionPrTable, size, currentState);
  return keep(kept, slot, transitionPrTable, size);
}

}  // namespace typosim

