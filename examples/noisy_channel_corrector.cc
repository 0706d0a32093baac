// A spelling corrector built on the typing model read as a noisy channel:
// each typed word of a corrupted copy of an article is corrected to the
// article word w that maximises P(typed | w) x (occurrences of w in the
// article), and the corrections are scored against the words wanted.
//
// Usage: noisy_channel_corrector ARTICLE TYPED_WORDS...
//
// ARTICLE is read as the B command reads it; each TYPED_WORDS file holds one
// typed word per line, line i being the typing of the article's word i, as B
// writes 1_CorruptedTalvoVision.txt and 2_CorruptedTalvoVision.txt. A word of
// the article is a token as the article holds it, capitals and punctuation
// included. P(typed | w) is taken in the sampler's realised tables, a true
// distribution for every character, punctuation included. Equally good
// words go to the one that comes first in the article. The model runs at the
// default parameters.
//
// For each file it prints how many typed words were restored to the wanted
// word, overall and split by whether the typed word already equalled the
// wanted word (the same bytes). Exit status 0, or 1 when the article has no
// words, or a file cannot be read or has not one line per article word.
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "models/models.h"
#include "simulation/simulation.h"

namespace typosim {

namespace {

// A distinct word of the article and how often it occurs there.
struct Token {
  std::string text;
  int count;
};

// The distinct words in the order of their first occurrence.
std::vector<Token> tokensOf(const std::vector<std::string>& words) {
  std::vector<Token> tokens;
  std::map<std::string, size_t> position;
  for (const std::string& word : words) {
    auto found = position.emplace(word, tokens.size());
    if (found.second) tokens.push_back({word, 0});
    tokens[found.first->second].count += 1;
  }
  return tokens;
}

// The lines of `fileName`, without their line ends; false when the file
// cannot be read to its end.
bool readLines(const char* fileName, std::vector<std::string>& lines) {
  std::ifstream file(fileName);
  if (!file) return false;
  for (std::string line; std::getline(file, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return file.eof() && !file.bad();
}

// The index of the token that maximises P(typed | token) x its count, the
// earliest among equals; -1 when no token can be typed as `typed`.
int correctionOf(const std::string& typed, const std::vector<Token>& tokens) {
  int best = -1;
  double bestScore = 0.0;
  for (size_t i = 0; i < tokens.size(); ++i) {
    double score = probabilityOfTyping(defaultModelParameters, tokens[i].text.c_str(),
                                       typed.c_str(), TableFlavour::kRealised) *
                   tokens[i].count;
    if (score > bestScore) {
      best = static_cast<int>(i);
      bestScore = score;
    }
  }
  return best;
}

// The counts reported for one file of typed words.
struct Tally {
  int typed = 0;
  int restored = 0;
  int alreadyEqual = 0;          // typed word equal to the wanted word
  int alreadyEqualRestored = 0;  // of those, corrected to the wanted word
  int unexplained = 0;           // no article word can be typed so
};

void count(Tally& tally, const std::string& typed, const std::string& wanted, int correction,
           const std::vector<Token>& tokens) {
  bool restored = correction >= 0 && tokens[correction].text == wanted;
  tally.typed += 1;
  tally.restored += restored;
  tally.unexplained += correction < 0;
  if (typed == wanted) {
    tally.alreadyEqual += 1;
    tally.alreadyEqualRestored += restored;
  }
}

// "n of m restored (p%)", the share with one decimal.
std::string restoredText(int restored, int of) {
  std::ostringstream text;
  text << restored << " of " << of << " restored";
  if (of > 0) text << " (" << std::fixed << std::setprecision(1) << 100.0 * restored / of << "%)";
  return text.str();
}

void printTally(const char* fileName, const Tally& tally) {
  int different = tally.typed - tally.alreadyEqual;
  int differentRestored = tally.restored - tally.alreadyEqualRestored;
  std::cout << fileName << ": " << restoredText(tally.restored, tally.typed) << "\n"
            << "  typed word already equal to the wanted word: "
            << restoredText(tally.alreadyEqualRestored, tally.alreadyEqual) << "\n"
            << "  typed word different from the wanted word:   "
            << restoredText(differentRestored, different) << "\n"
            << "  typed word that no article word can give:    " << tally.unexplained << "\n";
}

// Corrects every typed word of `fileName` and prints the counts; false when
// the file does not pair one typed word with each article word.
bool correctFile(const char* fileName, const std::vector<std::string>& words,
                 const std::vector<Token>& tokens) {
  std::vector<std::string> lines;
  if (!readLines(fileName, lines)) {
    std::cerr << fileName << ": cannot be read" << std::endl;
    return false;
  }
  if (lines.size() != words.size()) {
    std::cerr << fileName << ": " << lines.size() << " typed words for the " << words.size()
              << " words of the article" << std::endl;
    return false;
  }
  Tally tally;
  for (size_t i = 0; i < lines.size(); ++i) {
    count(tally, lines[i], words[i], correctionOf(lines[i], tokens), tokens);
  }
  printTally(fileName, tally);
  return true;
}

}  // namespace

}  // namespace typosim

int main(int argc, char** argv) {
  using namespace typosim;
  if (argc < 3) {
    std::cerr << "usage: noisy_channel_corrector ARTICLE TYPED_WORDS..." << std::endl;
    return 1;
  }
  std::vector<std::string> words = articleWords(argv[1]);
  if (words.empty()) {
    std::cerr << argv[1] << ": no words to correct to" << std::endl;
    return 1;
  }
  std::vector<Token> tokens = tokensOf(words);
  std::cout << argv[1] << ": " << words.size() << " words, " << tokens.size() << " distinct"
            << std::endl;
  bool allRead = true;
  for (int i = 2; i < argc; ++i) allRead = correctFile(argv[i], words, tokens) && allRead;
  return allRead ? 0 : 1;
}
