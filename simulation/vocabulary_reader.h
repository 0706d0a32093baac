// Reading the words of an article file into one buffer.
#ifndef TYPOSIM_SIMULATION_VOCABULARY_READER_H_
#define TYPOSIM_SIMULATION_VOCABULARY_READER_H_

namespace typosim {

// Reads the white-space separated words of `fileName` into
// `vocabularyBuffer`, each followed by a NUL, using at most bufferSize - 1
// characters; returns the number of words stored. A word is cut at
// maxWordLength (99) characters; a NUL byte separates words as white space does. Reads at most
// 16 MiB of the file. Prints one line when the file cannot be opened (result
// 0), when the buffer is full or the file goes on past 16 MiB (the words
// stored so far count), or when reading fails midway.
int readVocabulary(char* vocabularyBuffer, int bufferSize, const char* fileName);

}  // namespace typosim

#endif  // TYPOSIM_SIMULATION_VOCABULARY_READER_H_
