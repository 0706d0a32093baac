// The names of the files that the B command reads and writes, in the
// working directory.
#ifndef TYPOSIM_APP_ARTICLE_FILES_H_
#define TYPOSIM_APP_ARTICLE_FILES_H_

namespace typosim {

// The article, and the two corrupted copies that B types it into.
constexpr char articleFileName[] = "TalvoVision.txt";
constexpr char firstCorruptedFileName[] = "1_CorruptedTalvoVision.txt";
constexpr char secondCorruptedFileName[] = "2_CorruptedTalvoVision.txt";

}  // namespace typosim

#endif  // TYPOSIM_APP_ARTICLE_FILES_H_
