// A plain reference of typing an article: every table recomputed from its
// formula at every step and every draw made by a direct scan, with nothing
// kept between calls. Tests compare the program's typing with it byte for
// byte.
#ifndef TYPOSIM_TESTING_REFERENCE_TYPING_H_
#define TYPOSIM_TESTING_REFERENCE_TYPING_H_

#include <string>
#include <vector>

#include "models/parameters.h"
#include "models/random_generator.h"

namespace typosim {

// What typing `words` shows on the console and writes to the corrupted
// message file, under `parameters` from the state of `generator`, as
// typeArticle does with its trace off.
struct ReferenceTyping {
  std::string console;
  std::string file;
};
ReferenceTyping referenceTypeWords(const ModelParameters& parameters, RandomGenerator& generator,
                                   const std::vector<std::string>& words);

}  // namespace typosim

#endif  // TYPOSIM_TESTING_REFERENCE_TYPING_H_
