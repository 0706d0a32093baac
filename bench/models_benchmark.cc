// Timings of the models alone: the sampler, one character, one word, a
// whole article with the console output thrown away, and the probability of
// a typed string.
//
// Usage: models_benchmark [--article=FILE] [Google Benchmark flags]
// Without --article the article benchmark makes the largest article in a
// temporary folder with tools/make_article.py.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/article_files.h"
#include "models/channel_tables.h"
#include "models/corrector.h"
#include "models/keyboard_layout.h"
#include "models/keyboard_model.h"
#include "models/random_generator.h"
#include "models/sampler.h"
#include "models/typing_probability.h"
#include "models/typist_draws.h"
#include "models/typist_parameters.h"
#include "models/warning_sink.h"
#include "simulation/article_corruption.h"
#include "simulation/capacities.h"
#include "simulation/vocabulary_reader.h"
#include "simulation/word_typing.h"
#include "testing/null_output.h"
#include "testing/temp_folder.h"
#include "testing/test_draws.h"

namespace typosim {

namespace {

namespace fs = std::filesystem;

const std::uint32_t benchmarkSeed = 20000;

// The article given with --article, or empty to make one.
std::string articleOption;

// Makes the largest article in `folder`; returns its path, or empty on failure.
fs::path makeArticle(const TempFolder& folder) {
  fs::path article = folder.file(articleFileName);
  std::string command = std::string("\"") + TYPOSIM_PYTHON + "\" \"" + TYPOSIM_MAKE_ARTICLE +
                        "\" \"" + article.string() + "\" > /dev/null";
  if (std::system(command.c_str()) != 0) return {};
  return article;
}

// One keyboard table built from the parameters, as the K command builds it.
void BM_BuildKeyboardPrTable(benchmark::State& state) {
  double prTable[26];
  for (auto _ : state) {
    buildKeyboardPrTable(defaultModelParameters, 'm', prTable);
    benchmark::DoNotOptimize(prTable);
  }
}
BENCHMARK(BM_BuildKeyboardPrTable);

void BM_SampleFromPrTable(benchmark::State& state) {
  double prTable[26];
  buildKeyboardPrTable(defaultModelParameters, 'm', prTable);
  RandomGenerator generator = {benchmarkSeed};
  DroppedWarnings warnings;
  for (auto _ : state) {
    benchmark::DoNotOptimize(sampleFromPrTable(prTable, 26, generator, warnings));
  }
}
BENCHMARK(BM_SampleFromPrTable);

void BM_TypeOneChar(benchmark::State& state) {
  testDraws().generator.state = benchmarkSeed;
  for (auto _ : state) benchmark::DoNotOptimize(typeOneChar(testDraws(), 'm'));
}
BENCHMARK(BM_TypeOneChar);

// A five-letter word with its trace on; reports the typed characters per word.
void BM_TypeOneWord(benchmark::State& state) {
  char output[101];
  long typedCharacters = 0;
  testDraws().generator.state = benchmarkSeed;
  {
    ConsoleDiscarded discarded;
    for (auto _ : state) {
      typeOneWord(testDraws(), "right", output, true, 100);
      typedCharacters += static_cast<long>(std::strlen(output));
    }
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["chars_per_word"] = benchmark::Counter(static_cast<double>(typedCharacters) /
                                                        static_cast<double>(state.iterations()));
}
BENCHMARK(BM_TypeOneWord);

// A 10-letter word and a 12-letter typing of it, for the two passes over a
// typed string; argument 0 takes the model's tables, 1 the realised ones.
const char passWord[] = "vocabulary";
const char passTyped[] = "vocabbularry";

TableFlavour flavourOf(const benchmark::State& state) {
  return state.range(0) == 0 ? TableFlavour::kModel : TableFlavour::kRealised;
}

void BM_ProbabilityOfTyping(benchmark::State& state) {
  TableFlavour flavour = flavourOf(state);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        probabilityOfTyping(defaultModelParameters, passWord, passTyped, flavour));
  }
}
BENCHMARK(BM_ProbabilityOfTyping)->Arg(0)->Arg(1);

void BM_MostLikelyStates(benchmark::State& state) {
  TableFlavour flavour = flavourOf(state);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        mostLikelyStates(defaultModelParameters, passWord, passTyped, flavour));
  }
}
BENCHMARK(BM_MostLikelyStates)->Arg(0)->Arg(1);

// The pass's word prepared once, at the defaults, in the flavour of the
// benchmark's argument.
struct PreparedPassWord {
  explicit PreparedPassWord(const benchmark::State& state) {
    startChannelTables(defaultModelParameters, flavourOf(state), &tables);
    prepareWord(tables, passWord, &word);
  }
  ChannelTables tables;
  TrellisTables word;
};

// The same pair scored against a word prepared once, in log form: what a
// corrector or a fit pays per pair.
void BM_LogProbabilityOfTrellisTables(benchmark::State& state) {
  PreparedPassWord prepared(state);
  for (auto _ : state) benchmark::DoNotOptimize(logProbabilityOfTyping(prepared.word, passTyped));
}
BENCHMARK(BM_LogProbabilityOfTrellisTables)->Arg(0)->Arg(1);

void BM_MostLikelyStatesOfTrellisTables(benchmark::State& state) {
  PreparedPassWord prepared(state);
  for (auto _ : state) benchmark::DoNotOptimize(mostLikelyStates(prepared.word, passTyped));
}
BENCHMARK(BM_MostLikelyStatesOfTrellisTables)->Arg(0)->Arg(1);

// Common misspellings corrected against the system's word list
// (/usr/share/dict/words, Debian package wamerican), top 5, uniform prior,
// model flavour, at the defaults on the ring (argument 0) or with swaps,
// P_swap 0.05, on the ring (1) or on QWERTY (2), or (3) on QWERTY with swaps
// at the parameters fitted to real misspellings in the README; argument 4
// is argument 0 against a lexicon of 100,000 words (largeLexiconEntries).
struct CorrectorCase {
  Lexicon lexicon;
  TypistParameters typist;
};

// The lines of `path` folded to lower case; empty when it cannot be read.
std::vector<std::pair<std::string, double>> foldedWords(const char* path) {
  std::ifstream file(path);
  std::vector<std::pair<std::string, double>> entries;
  for (std::string word; std::getline(file, word);) {
    for (char& c : word) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    entries.push_back({word, 1.0});
  }
  return entries;
}

uint32_t fnv1a(const std::string& word) {
  uint32_t hash = 2166136261u;
  for (char c : word) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return hash;
}

// The 100,000 distinct words a-z of wamerican-large
// (/usr/share/dict/american-english-large, 130,503 such words) of lowest
// FNV-1a hash: a fixed sample that favours no letter; empty without the
// list.
std::vector<std::pair<std::string, double>> largeLexiconEntries() {
  Lexicon all;
  buildLexicon(foldedWords("/usr/share/dict/american-english-large"), &all);
  std::vector<std::pair<uint32_t, std::string>> hashed;
  for (int w = 0; w < all.wordCount(); ++w) hashed.push_back({fnv1a(all.word(w)), all.word(w)});
  if (hashed.size() < 100000) return {};
  std::sort(hashed.begin(), hashed.end());
  std::vector<std::pair<std::string, double>> entries;
  for (size_t w = 0; w < 100000; ++w) entries.push_back({hashed[w].second, 1.0});
  return entries;
}

// False, and the benchmark skipped, without the word list.
bool startCorrectorCase(benchmark::State& state, CorrectorCase* corrector) {
  std::vector<std::pair<std::string, double>> entries =
      state.range(0) == 4 ? largeLexiconEntries() : foldedWords("/usr/share/dict/words");
  if (entries.empty()) {
    state.SkipWithError(state.range(0) == 4
                            ? "no 100,000 words a-z in /usr/share/dict/american-english-large "
                              "(apt-get install wamerican-large)"
                            : "no /usr/share/dict/words (apt-get install wamerican)");
    return false;
  }
  buildLexicon(entries, &corrector->lexicon);
  TypistParameters& typist = corrector->typist;
  typist = TypistParameters(defaultModelParameters);
  if (state.range(0) > 0 && state.range(0) < 4) typist.P_swap = 0.05;
  if (state.range(0) == 3) {
    typist.model = {0.025, 0.975, 35.3, 0.972, 0.028, 1.201};
    typist.P_swap = 0.0225;
  }
  if (state.range(0) == 2 || state.range(0) == 3) {
    typist.keyboard.name = "qwerty";
    typist.keyboard.ring = false;
    typist.keyboard.layout = usQwertyLayout();
  }
  state.counters["lexicon_words"] = static_cast<double>(corrector->lexicon.wordCount());
  return true;
}

const char* const misspellings[] = {
    "recieve",  "teh",        "seperate",  "definately", "occured",    "untill",    "wich",
    "becuase",  "accomodate", "goverment", "enviroment", "tommorow",   "beleive",   "existance",
    "begining", "calender",   "comming",   "freind",     "neccessary", "publically"};
const size_t misspellingCount = sizeof misspellings / sizeof misspellings[0];

// The time per typed word of the pruned search.
void BM_CorrectFromLexicon(benchmark::State& state) {
  CorrectorCase setting;
  if (!startCorrectorCase(state, &setting)) return;
  Corrector corrector(setting.lexicon, setting.typist);
  size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(corrector.correct(misspellings[next], 5));
    next = (next + 1) % misspellingCount;
  }
}
// Two rounds of the 20 misspellings per run.
BENCHMARK(BM_CorrectFromLexicon)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Arg(4)
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);

// The same by scoring every word: what the pruning saves.
void BM_CorrectExhaustively(benchmark::State& state) {
  CorrectorCase setting;
  if (!startCorrectorCase(state, &setting)) return;
  Corrector corrector(setting.lexicon, setting.typist);
  size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(corrector.correctExhaustively(misspellings[next], 5));
    next = (next + 1) % misspellingCount;
  }
}
BENCHMARK(BM_CorrectExhaustively)
    ->Arg(0)
    ->Arg(2)
    ->Arg(3)
    ->Arg(4)
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);

// The largest article typed into a file in a temporary folder, as the B
// command types it; reports the time per article word.
void BM_TypeArticle(benchmark::State& state) {
  TempFolder folder;
  if (folder.path().empty()) {
    state.SkipWithError("cannot make a temporary folder");
    return;
  }
  fs::path article = articleOption.empty() ? makeArticle(folder) : fs::path(articleOption);
  if (article.empty()) {
    state.SkipWithError("cannot make the article (python3 and tools/make_article.py needed)");
    return;
  }
  char vocabulary[articleBufferSize];
  int words = readVocabulary(vocabulary, articleReadCapacity, article.string().c_str());
  std::string output = folder.file(firstCorruptedFileName);
  testDraws().generator.state = benchmarkSeed;
  {
    ConsoleDiscarded discarded;
    for (auto _ : state) typeArticle(testDraws(), output.c_str(), article.string().c_str(), false);
  }
  state.SetItemsProcessed(state.iterations() * words);
  state.counters["words"] = words;
}
BENCHMARK(BM_TypeArticle)->Unit(benchmark::kMillisecond);

// Takes --article=FILE out of the arguments, leaving the rest for Google
// Benchmark.
void takeArticleOption(int& argc, char** argv) {
  const char prefix[] = "--article=";
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], prefix, sizeof prefix - 1) == 0) {
      articleOption = argv[i] + sizeof prefix - 1;
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
}

}  // namespace

}  // namespace typosim

int main(int argc, char** argv) {
  using namespace typosim;
  takeArticleOption(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
