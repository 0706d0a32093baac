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
  // lexicon_ is declared before corrector_, so it is initialised first and *lexicon_ is valid when
  // the corrector takes it. The parameter lexicon is already null by then, so the corrector must
  // be built from the member.
  ModuleCorrector(std::unique_ptr<Lexicon> lexicon, const TypistParameters& parameters)
      : lexicon_(std::move(lexicon)), corrector_(*lexicon_, parameters) {}

  py::list correct(const py::handle& typedWord, const py::object& top);

 private:
  // Owned here because corrector_ is built over it. It must stay declared above corrector_:
  // members are destroyed in reverse order, so the lexicon outlives the corrector.
  std::unique_ptr<Lexicon> lexicon_;
  // Held around corrector_.correct, because that call runs without the GIL and several Python
  // threads may be inside correct() of one object.
  std::mutex mutex_;
  Corrector corrector_;
};

// Arguments are turned into C++ values first, the search runs on those without the GIL, and the
// Python list is built once the GIL is held again.
py::list ModuleCorrector::correct(const py::handle& typedWord, const py::object& top) {
  // The check bounds the value to 1 to kMaxTop before it is narrowed to int, and a bad top is
  // reported before the typed word is looked at.
  int count = static_cast<int>(wholeNumber(top, "--top", 1, kMaxTop));
  std::string typed;
  bool isBytes = false;
  appendTextBytes(typedWord, &typed, &isBytes);
  // The length is the one in bytes, so a letter that takes two bytes in UTF-8 counts as two.
  std::string fault = typedWordFault(typed.size(), false);
  if (!fault.empty()) throw ModuleError(fault);
  std::vector<Correction> corrections;
  {
    // The GIL is released before the mutex is taken, and the two are undone in reverse: the mutex
    // is unlocked first, then the GIL is taken back. With the lock outside, one thread could hold
    // the mutex while waiting for the GIL as another held the GIL while waiting for the mutex, and
    // both would hang.
    py::gil_scoped_release released;
    std::lock_guard<std::mutex> lock(mutex_);
    corrections = corrector_.correct(foldedToLowerCase(typed), count);
  }
  py::list results;
  for (const Correction& correction : corrections) {
    // A correction names its word by a key into lexicon_, not by its text, so the spelling is
    // looked up here. It goes back as the kind the typed word came in: bytes for bytes, str for
    // str.
    std::string word(lexicon_->word(correction.word));
    results.append(
        py::make_tuple(textOfBytes(word.data(), word.size(), isBytes), correction.logScore));
  }
  return results;
}

// The lines of a lexicon given as words, with their counts when given.
std::vector<std::string> lexiconLines(const py::iterable& words, const py::object& counts) {
  std::vector<std::string> lines;
  // Overwritten by each word and not read afterwards, so one lexicon may mix str and bytes.
  bool isBytes = false;
  for (py::handle word : words) {
    lines.emplace_back();
    appendTextBytes(word, &lines.back(), &isBytes);
  }
  if (counts.is_none()) return lines;
  std::size_t index = 0;
  for (py::handle count : py::iterable(counts)) {
    // Tested before the index is used, so a surplus count never reaches past the last line. With
    // words a, b and counts 1, 2, 3, the third count finds index 2 equal to the size and raises.
    if (index == lines.size()) throw ModuleError("more counts than words");
    // The words a, b with the counts 3, 5 become the lines "a<TAB>3" and "b<TAB>5", as a counted
    // lexicon file has them. The count is not checked here: its repr goes to the reader, so a
    // count given as the string '3' arrives with its quotes.
    lines[index++] += "\t" + std::string(py::repr(count));
  }
  if (index != lines.size()) throw ModuleError("fewer counts than words");
  return lines;
}

// Lets words held in memory pass through the same reader as a file. The returned function keeps a
// reference to the vector, which must therefore outlive the reading; the callers keep it as a
// local of their own.
LexiconLines linesOf(const std::vector<std::string>& lines) {
  return [&lines](const std::function<void(const InputLine&)>& onLine,
                  const std::function<bool()>& afterRead) {
    long number = 0;
    for (const std::string& text : lines) {
      // An overlong line is cut to kMaxInputLineLength bytes and flagged rather than dropped, so
      // the lines after it keep their numbers, counted from 1.
      bool tooLong = text.size() > kMaxInputLineLength;
      onLine({tooLong ? text.substr(0, kMaxInputLineLength) : text, ++number, tooLong});
    }
    // The callback may be empty, and calling an empty std::function would throw.
    if (afterRead) afterRead();
    return true;
  };
}

// Warns of the lines left out (`note`); raises `fault` unless `status` is
// success.
void reportReading(int status, const std::string& fault, const std::string& note) {
  if (!note.empty()) PyErr_WarnEx(PyExc_UserWarning, note.c_str(), 1);
  if (status != kStatusSuccess) throw ModuleError(fault);
}

// Reads the lexicon; warns of the lines left out, raises a fault.
std::unique_ptr<Lexicon> readModuleLexicon(const std::string& name, const LexiconLines& lines,
                                           const LexiconReading& reading) {
  auto lexicon = std::make_unique<Lexicon>();
  std::string fault, note;
  int status = kStatusSuccess;
  {
    // The reader calls `lines` while the GIL is released, so a source must touch no Python object.
    // That is why words and counts are turned into strings beforehand, and paths too.
    py::gil_scoped_release released;
    status = readLexicon(name, lines, reading, lexicon.get(), &fault, &note);
  }
  // Warning and raising both need the GIL, so the outcome is carried out of the block in status,
  // fault and note. If this throws, the unique_ptr frees the partly read lexicon.
  reportReading(status, fault, note);
  return lexicon;
}

// Decides how an argument is read: a str is a file name, never a sequence of one-letter words. A
// bytes object is not taken as a path.
bool isPath(const py::handle& lexicon) {
  py::object os = py::module_::import("os");
  return py::isinstance<py::str>(lexicon) ||
         py::isinstance(lexicon, os.attr("PathLike").cast<py::object>());
}

// The file name of a path given as str or os.PathLike.
std::string pathText(const py::handle& path) {
  py::object os = py::module_::import("os");
  // fspath may give str or bytes; fsdecode turns either into str, so the conversion that follows
  // has a single case.
  return py::str(os.attr("fsdecode")(os.attr("fspath")(path)));
}

LexiconLines linesOfFile(const std::string& path) {
  // The path is captured by copy, unlike the vector in linesOf, so this source does not depend on
  // the caller's string.
  return [path](const std::function<void(const InputLine&)>& onLine,
                const std::function<bool()>& afterRead) {
    return forEachInputLine({path}, onLine, afterRead);
  };
}

// The counts of a prior given as the path of a prior file or as a mapping
// of words to counts (read as the lines 'word<TAB>count' of a file named
// "prior"); warns of the lines left out, raises a fault.
std::unique_ptr<WordCounts> readModulePrior(const py::object& prior) {
  std::vector<std::string> lines;
  bool fromFile = isPath(prior);
  std::string name = fromFile ? pathText(prior) : "prior";
  // Having items() is what makes an object a mapping here, so a plain list of words ends in the
  // TypeError below.
  if (!fromFile && py::hasattr(prior, "items")) {
    bool isBytes = false;
    for (py::handle item : prior.attr("items")()) {
      py::tuple entry = py::reinterpret_borrow<py::tuple>(item);
      lines.emplace_back();
      appendTextBytes(entry[0], &lines.back(), &isBytes);
      // The mapping {"the": 12} gives the line "the<TAB>12", so a mapping and a file are held to
      // the same rules by readPrior.
      lines.back() += "\t" + std::string(py::repr(entry[1]));
    }
  } else if (!fromFile) {
    throw py::type_error("prior is the path of a prior file or a mapping of words to counts");
  }
  auto counts = std::make_unique<WordCounts>();
  std::string fault, note;
  int status = kStatusSuccess;
  {
    py::gil_scoped_release released;
    // When the source is linesOf, it refers to `lines`, which lives until this function returns
    // and so past the reading.
    LexiconLines source = fromFile ? linesOfFile(name) : linesOf(lines);
    status = readPrior(name, source, counts.get(), &fault, &note);
  }
  reportReading(status, fault, note);
  return counts;
}

// The weight of the prior: prior_weight as --prior-weight takes it, or the
// default when None.
double priorWeight(const py::object& weight) {
  if (weight.is_none()) return kDefaultPriorWeight;
  // In Python bool is a subclass of int, so True would pass as the weight 1 if it were not turned
  // away first.
  if (py::isinstance<py::bool_>(weight) ||
      !(py::isinstance<py::int_>(weight) || py::isinstance<py::float_>(weight))) {
    throw py::type_error("prior_weight is a number or None");
  }
  double value = weight.cast<double>();
  // Written as a negated range so that NaN, for which both comparisons are false, is refused as
  // well.
  if (!(value >= 0.0 && value <= kMaxPriorWeight)) {
    throw ModuleError("invalid value '" + std::string(py::str(weight)) +
                      "' for --prior-weight: " + priorWeightRange());
  }
  return value;
}

// Parameters and the combination of options are checked before any file is opened. The prior is
// then read before the lexicon, because reading the lexicon uses the prior's counts.
std::unique_ptr<ModuleCorrector> makeCorrector(const py::object& lexicon, const py::object& counts,
                                               const py::object& prior,
                                               const py::object& parameters,
                                               const py::object& weight) {
  ModuleParameters record = parametersOrDefaults(parameters);
  bool path = isPath(lexicon);
  // With a file, counts is only a flag, since the counts stand in the file itself; with an
  // iterable of words it holds the counts. A list of counts beside a path is therefore a type
  // error.
  if (path && !counts.is_none() && !py::isinstance<py::bool_>(counts)) {
    throw py::type_error("with a lexicon file, counts is True or False (--counts)");
  }
  // For words in memory, anything but None means counted, even an empty list, which then fails in
  // lexiconLines as too few counts for a non-empty lexicon.
  bool counted = path ? !counts.is_none() && counts.cast<bool>() : !counts.is_none();
  // Passes on whether each argument was given, not its value: a prior_weight equal to the default
  // still counts as given.
  std::string fault = correctOptionsFault(false, counted, !prior.is_none(), !weight.is_none());
  if (!fault.empty()) throw ModuleError(fault);
  std::unique_ptr<WordCounts> priorCounts;
  if (!prior.is_none()) priorCounts = readModulePrior(prior);
  // The pointer to the prior is null when none was given. priorCounts owns the counts and lives
  // until this function returns, so they are there throughout the reading.
  LexiconReading reading = {counted, priorCounts.get(), priorWeight(weight)};
  std::unique_ptr<Lexicon> words;
  if (path) {
    std::string name = pathText(lexicon);
    words = readModuleLexicon(name, linesOfFile(name), reading);
  } else {
    std::vector<std::string> lines = lexiconLines(lexicon, counts);
    words = readModuleLexicon("lexicon", linesOf(lines), reading);
  }
  return std::make_unique<ModuleCorrector>(std::move(words), record.typist);
}

const char* const kCorrectorDoc = R"(A noisy-channel corrector, as `typolab correct` corrects.

Corrector(lexicon, counts=None, prior=None, parameters=None,
prior_weight=None): lexicon the path of a lexicon file (counts=True when
its lines are 'word<TAB>count', as --counts) or an iterable of words
(counts then None, or an iterable of positive counts, one per word).
Words are kept as the file's lines are: folded to lower case, 1 to 99
letters a-z, duplicates merged; how many were left out is a UserWarning.
prior (as --prior, not with counts) the path of a file of lines
'word<TAB>count' or a mapping of words to positive counts: a lexicon
word's prior is its count over the total of the lexicon's words, a word
it lacks counts half its smallest count. prior_weight (as
--prior-weight; only with counts or prior) the weight W of the log prior
in each score, a number from 0 to 1000000; None for the default, 0.25.
Without counts or prior every word has the prior 1/N, not weighed.
parameters a typolab.Parameters or None for the defaults.)";

const char* const kCorrectDoc =
    R"(The top words w of the lexicon of highest score, ln P(typed | w) + W x
ln prior(w), best first (equal scores in alphabetical order):
[(word, score)], exactly as `typolab correct --top TOP` lists them for the
line typed.)";

}  // namespace

void bindCorrector(py::module_& module) {
  // makeCorrector returns a unique_ptr, the default holder of py::class_, so the Python object
  // owns the corrector. The class could not be returned by copy, as it holds a mutex.
  py::class_<ModuleCorrector>(module, "Corrector", kCorrectorDoc)
      .def(py::init(&makeCorrector), py::arg("lexicon"), py::arg("counts") = py::none(),
           py::arg("prior") = py::none(), py::arg("parameters") = py::none(),
           py::arg("prior_weight") = py::none())
      .def("correct", &ModuleCorrector::correct, kCorrectDoc, py::arg("typed"), py::arg("top") = 5);
}

}  // namespace typosim
