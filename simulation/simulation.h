// The typing simulation: one word, the words of an article, and a whole
// article typed into a corrupted message file.
#ifndef TYPOSIM_SIMULATION_SIMULATION_H_
#define TYPOSIM_SIMULATION_SIMULATION_H_

#include "simulation/article_corruption.h"
#include "simulation/capacities.h"
#include "simulation/console_warnings.h"
#include "simulation/vocabulary_reader.h"
#include "simulation/word_typing.h"
#endif  // TYPOSIM_SIMULATION_SIMULATION_H_
