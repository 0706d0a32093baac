// Typing every word of an article into a corrupted message file.
#ifndef TYPOSIM_SIMULATION_ARTICLE_CORRUPTION_H_
#define TYPOSIM_SIMULATION_ARTICLE_CORRUPTION_H_

// Reads the words of `sourceFile` (at most 19998 characters of them) and
// types each into `corruptedMessageFile`, one typed word per line, showing
// the typing on the console. With `traceOn` it first lists the words on the
// console and follows each typed line in the file with a comparison line.
// Creates or empties the output file; when it cannot be opened, nothing is
// typed. The first write or the close that fails is reported, and the typing
// ends there.
void typeArticle(const char* corruptedMessageFile, const char* sourceFile, bool traceOn);

#endif  // TYPOSIM_SIMULATION_ARTICLE_CORRUPTION_H_
