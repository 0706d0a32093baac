// Typing every word of an article into a corrupted message file.
#ifndef TYPOSIM_SIMULATION_ARTICLE_CORRUPTION_H_
#define TYPOSIM_SIMULATION_ARTICLE_CORRUPTION_H_

#include <string>
#include <vector>

#include "models/typist_draws.h"

namespace typosim {

// Reads the words of `sourceFile` into a buffer of articleBufferSize
// (simulation/capacities.h: at most 19,998 characters of them) and types each
// with the draws of `draws` into `corruptedMessageFile`, one typed word per
// line, showing the typing on the console with the states of every step
// (always on, whatever `traceOn` says). `traceOn` governs the rest: it first
// lists the words on the console and follows each typed line in the file
// with a comparison line.
// Creates or empties the output file; when it cannot be opened, nothing is
// typed. The first write or the close that fails is reported, and the typing
// ends there.
void typeArticle(DrawState& draws, const char* corruptedMessageFile, const char* sourceFile,
                 bool traceOn);

// The words of `sourceFile` that typeArticle types, in its order: line i of
// its output file is the typing of word i. Prints the messages of reading
// the article as typeArticle does.
std::vector<std::string> articleWords(const char* sourceFile);

}  // namespace typosim

#endif  // TYPOSIM_SIMULATION_ARTICLE_CORRUPTION_H_
