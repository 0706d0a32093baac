// The near-tie cases of the corrector, mined and shrunk once.
#include "testing/near_ties.h"

#include <sstream>

#include "typolab/number_text.h"

namespace typosim {

ModelParameters nearTieParameters() {
  ModelParameters parameters = defaultModelParameters;
  parameters.deg_sp = 0.001;
  return parameters;
}

const std::vector<NearTie>& nearTies() {
  static const std::vector<NearTie> cases = {
      {"hhmsss", "boughs breakthroughs coughs furloughs highs inveighs", 82},
      {"fktss", "diffs sniffs mastiffs plaintiffs pontiffs", 29995},
      {"thrice", "drouth blabbermouth badmouth bigmouth loudmouth mouth", 29994},
      {"drminueq", "bedridden bestridden hidden overridden unbidden", 29995},
      {"uvcfjet", "swerve conserve deserve observe preserve serve", 29994},
      {"cdt", "hypochondriac elegiac dipsomaniac kleptomaniac pyromaniac aphrodisiac", 29994},
      {"ckkkkess", "sicks mavericks nitpicks picks toothpicks yardsticks", 29994},
      {"bhniatee", "he fiche niche ache panache heartache", 29994},
      {"xvvssafg", "revive serve conserve deserve observe preserve", 29994},
      {"fuccceyly", "zodiac elegiac dipsomaniac kleptomaniac pyromaniac demoniac", 29994},
  };
  return cases;
}

std::vector<std::pair<std::string, double>> countedWords(const NearTie& tie) {
  std::vector<std::pair<std::string, double>> counted;
  std::istringstream words(tie.words);
  std::string word;
  while (words >> word) counted.push_back({word, 1.0});
  counted.push_back({std::string(30, 'q'), tie.fillerCount});
  return counted;
}

std::string countedLexiconText(const NearTie& tie) {
  std::string text;
  for (const auto& entry : countedWords(tie)) {
    text += entry.first + "\t" + numberText(entry.second) + "\n";
  }
  return text;
}

}  // namespace typosim
