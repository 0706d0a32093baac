// typolab.Corrector: the lexicon words a typing most likely meant, as
// `typolab correct` finds them.
#include <pybind11/pybind11.h>

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "models/corrector.h"
#include "python/bindings.h"
#include "typolab/correct_command.h"
#include "typolab/exit_status.h"
#include "typolab/lexicon_file.h"
#include "typolab/pair_lines.h"

namespace typosim {

namespace {

// A lexicon and a corrector over it; one call corrects at a time.
class ModuleCorrector {
 public:
  ModuleCorrector(std::unique_ptr<Lexicon> lexicon, const TypistParameters& parameters)
      : lexicon_(std::move(lexicon)), corrector_(*lexicon_, parameters) {}

  py::list correct(const py::handle& typedWord, const py::object& top);

 private:
  std::unique_ptr<Lexicon> lexicon_;
  std::mutex mutex_;
  Corrector corrector_;
};

py::list ModuleCorrector::correct(const py::handle& typedWord, const py::object& top) {
  int count = static_cast<int>(wholeNumber(top, "--top", 1, kMaxTop));
  std::string typed;
  bool isBytes = false;
  appendTextBytes(typedWord, &typed, &isBytes);
  std::string fault = typedWordFault(typed.size(), false);
  if (!fault.empty()) throw ModuleError(fault);
  std::vector<Correction> corrections;
  {
    py::gil_scoped_release released;
    std::lock_guard<std::mutex> lock(mutex_);
    corrections = corrector_.correct(foldedToLowerCase(typed), count);
  }
  py::list results;
  for (const Correction& correction : corrections) {
    std::string word(lexicon_->word(correction.word));
    results.append(
        py::make_tuple(textOfBytes(word.data(), word.size(), isBytes), correction.logScore));
  }
  return results;
}

// The lines of a lexicon given as words, with their counts when given.
std::vector<std::string> lexiconLines(const py::iterable& words, const py::object& counts) {
  std::vector<std::string> lines;
  bool isBytes = false;
  for (py::handle word : words) {
    lines.emplace_back();
    appendTextBytes(word, &lines.back(), &isBytes);
  }
  if (counts.is_none()) return lines;
  std::size_t index = 0;
  for (py::handle count : py::iterable(counts)) {
    if (index == lines.size()) throw ModuleError("more counts than words");
    lines[index++] += "\t" + std::string(py::repr(count));
  }
  if (index != lines.size()) throw ModuleError("fewer counts than words");
  return lines;
}

LexiconLines linesOf(const std::vector<std::string>& lines) {
  return [&lines](const std::function<void(const InputLine&)>& onLine,
                  const std::function<bool()>& afterRead) {
    long number = 0;
    for (const std::string& text : lines) {
      bool tooLong = text.size() > kMaxInputLineLength;
      onLine({tooLong ? text.substr(0, kMaxInputLineLength) : text, ++number, tooLong});
    }
    if (afterRead) afterRead();
    return true;
  };
}

// Reads the lexicon; warns of the lines left out, raises a fault.
std::unique_ptr<Lexicon> readModuleLexicon(const std::string& name, const LexiconLines& lines,
                                           bool counts) {
  auto lexicon = std::make_unique<Lexicon>();
  std::string fault, note;
  int status = kStatusSuccess;
  {
    py::gil_scoped_release released;
    status = readLexicon(name, lines, counts, lexicon.get(), &fault, &note);
  }
  if (!note.empty()) PyErr_WarnEx(PyExc_UserWarning, note.c_str(), 1);
  if (status != kStatusSuccess) throw ModuleError(fault);
  return lexicon;
}

bool isPath(const py::handle& lexicon) {
  py::object os = py::module_::import("os");
  return py::isinstance<py::str>(lexicon) ||
         py::isinstance(lexicon, os.attr("PathLike").cast<py::object>());
}

std::unique_ptr<ModuleCorrector> makeCorrector(const py::object& lexicon, const py::object& counts,
                                               const py::object& parameters) {
  ModuleParameters record = parametersOrDefaults(parameters);
  std::unique_ptr<Lexicon> words;
  if (isPath(lexicon)) {
    py::object os = py::module_::import("os");
    std::string path = py::str(os.attr("fsdecode")(os.attr("fspath")(lexicon)));
    LexiconLines fileLines = [&path](const std::function<void(const InputLine&)>& onLine,
                                     const std::function<bool()>& afterRead) {
      return forEachInputLine({path}, onLine, afterRead);
    };
    if (!counts.is_none() && !py::isinstance<py::bool_>(counts)) {
      throw py::type_error("with a lexicon file, counts is True or False (--counts)");
    }
    words = readModuleLexicon(path, fileLines, !counts.is_none() && counts.cast<bool>());
  } else {
    std::vector<std::string> lines = lexiconLines(lexicon, counts);
    words = readModuleLexicon("lexicon", linesOf(lines), !counts.is_none());
  }
  return std::make_unique<ModuleCorrector>(std::move(words), record.typist);
}

const char* const kCorrectorDoc = R"(A noisy-channel corrector, as `typolab correct` corrects.

Corrector(lexicon, counts=None, parameters=None): lexicon the path of a
lexicon file (counts=True when its lines are 'word<TAB>count', as
--counts) or an iterable of words (counts then None for a uniform prior,
or an iterable of positive counts, one per word). Words are kept as the
file's lines are: folded to lower case, 1 to 99 letters a-z, duplicates
merged; how many were left out is a UserWarning. parameters a
typolab.Parameters or None for the defaults.)";

const char* const kCorrectDoc =
    R"(The top words w of the lexicon of highest P(typed | w) x prior(w), best
first (equal scores in alphabetical order): [(word, ln_score)], exactly as
`typolab correct --top TOP` lists them for the line typed.)";

}  // namespace

void bindCorrector(py::module_& module) {
  py::class_<ModuleCorrector>(module, "Corrector", kCorrectorDoc)
      .def(py::init(&makeCorrector), py::arg("lexicon"), py::arg("counts") = py::none(),
           py::arg("parameters") = py::none())
      .def("correct", &ModuleCorrector::correct, kCorrectDoc, py::arg("typed"), py::arg("top") = 5);
}

}  // namespace typosim
