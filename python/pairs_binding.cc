// typolab.score and typolab.fit: a typing scored against its word, and the
// parameters fitted to pairs, as `typolab score` and `typolab fit` do.
#include <pybind11/pybind11.h>

#include <string>
#include <vector>

#include "python/bindings.h"
#include "typolab/exit_status.h"
#include "typolab/pair_fit.h"
#include "typolab/pair_lines.h"
#include "typolab/pair_score.h"

namespace typosim {

namespace {

// The UTF-8 bytes of a word given as str or bytes.
std::string wordBytes(const py::handle& word) {
  std::string bytes;
  bool isBytes = false;
  // The kind is dropped, so the wanted and the typed word may be of different kinds, one str and
  // the other bytes.
  appendTextBytes(word, &bytes, &isBytes);
  return bytes;
}

// The pair line 'wanted<TAB>typed' that score and fit read.
std::string pairLine(const py::handle& wanted, const py::handle& typed) {
  // The words "the" and "teh" become "the<TAB>teh". Joining them lets score and fit apply the
  // checks of a pair line instead of having their own.
  return wordBytes(wanted) + "\t" + wordBytes(typed);
}

// The tables are built anew on each call from the given parameters and freed before the result is
// made, so scoring many pairs repeats that work for each.
py::tuple scoreTyping(const py::handle& wantedWord, const py::handle& typedWord,
                      const py::object& parameters) {
  ModuleParameters record = parametersOrDefaults(parameters);
  std::string line = pairLine(wantedWord, typedWord);
  std::string wanted, typed, fault;
  PairScore score;
  {
    // The strings, the record and the score are plain C++ data, so this block needs no GIL. A
    // fault is kept as text and raised after the block.
    py::gil_scoped_release released;
    fault = parsePairLine(line, false, &wanted, &typed);
    // A line that does not parse skips the building of the tables, and its fault is the one
    // reported.
    if (fault.empty()) {
      ScoreTables tables;
      startScoreTables(record.typist, &tables);
      fault = scorePair(tables, wanted, typed, &score);
    }
  }
  if (!fault.empty()) throw ModuleError(fault);
  py::list steps;
  // The steps are worked out from the words as parsePairLine gave them, not from the caller's
  // arguments, because score.path was found for those words.
  for (const AlignmentStep& step : alignmentSteps(wanted, typed, score.path)) {
    // The character is always given as str, even when the words came as bytes. A dropped double
    // has no typed character of its own and gives an empty string.
    steps.append(py::make_tuple(textOfBytes(step.typed.data(), step.typed.size(), false),
                                step.position, step.kind));
  }
  return py::make_tuple(score.modelLog, score.realisedLog, steps);
}

// Writes the learned rows of `fitted` to `path` as typolab fit
// --learned-keys does, and names the file in them by its absolute path.
// Raises OSError when the file cannot be written.
void writeLearnedKeys(const std::string& path, ModuleParameters* fitted) {
  // The record is passed by pointer because this call also makes it name the file, which is how
  // the returned parameters come to refer to the learned rows. It runs before the file is opened.
  std::string text = learnedKeysToWrite(path, &fitted->typist);
  // Opening through Python gives the caller the usual OSError with its file name and error number.
  // Binary mode writes the bytes as they are, without translating line ends. The GIL must be held
  // here.
  py::object file = py::module_::import("builtins").attr("open")(path, "wb");
  file.attr("write")(py::bytes(text));
  file.attr("close")();
}

// Pairs are gathered with the GIL held, since they are Python objects, then settled and fitted
// without it. The learned keys are written last, with the GIL back.
ModuleParameters fitTypings(const py::iterable& pairs, bool errorsOnly, const py::object& start,
                            const py::object& layout, bool swaps, bool undouble, bool insertions,
                            const py::object& learnedKeys) {
  FitRequest request;
  request.errorsOnly = errorsOnly;
  request.swaps = swaps;
  request.undouble = undouble;
  request.insertions = insertions;
  if (!layout.is_none()) request.layoutName = py::str(layout);
  if (!learnedKeys.is_none()) request.learnedKeysPath = py::str(learnedKeys);
  // This is a copy, so settling the start below changes neither the caller's typolab.Parameters
  // nor the defaults.
  ModuleParameters record = parametersOrDefaults(start);
  FitPairs collected;
  long number = 0;
  for (py::handle pair : pairs) {
    // The cast builds a tuple from any iterable, so a pair may also be a list such as ["the",
    // "teh"]. Its length is checked before the elements are read.
    py::tuple words = py::reinterpret_borrow<py::object>(pair).cast<py::tuple>();
    if (words.size() != 2) throw py::type_error("each pair is (wanted, typed)");
    std::string fault = collected.add(pairLine(words[0], words[1]), ++number);
    if (!fault.empty()) throw ModuleError("input line " + std::to_string(number) + ": " + fault);
  }
  std::string fault;
  ModuleParameters fitted;
  {
    py::gil_scoped_release released;
    // The start must be settled first, because the fit begins from record.typist as this call
    // leaves it. If it fails, the fit is skipped and the fault is raised below.
    if (settleFitStart(request, record.layoutFolder, &record.typist, &fault)) {
      std::vector<TypingPair> typings;
      std::vector<long> firstLines;
      collected.collect(&typings, &firstLines);
      FitSettings settings = fitSettingsOf(request);
      FitResult fit;
      if (fitPairs(record.typist, typings, firstLines, settings, &fit, &fault) == kStatusSuccess) {
        fitted.typist = fit.typist;
      }
    }
  }
  // Raised before the learned keys are written, so a fit that reports a fault leaves an existing
  // file at that path untouched.
  if (!fault.empty()) throw ModuleError(fault);
  if (!request.learnedKeysPath.empty()) writeLearnedKeys(request.learnedKeysPath, &fitted);
  return fitted;
}

const char* const kScoreDoc =
    R"(How likely the model finds typed as a typing of wanted, as `typolab score`
scores the line 'wanted<TAB>typed': (ln_model, ln_realised, alignment),
the natural logarithms of P(typed | wanted) in the model's tables and in
the tables the sampler realises (-inf for a typing the model never gives),
and the most likely alignment in the model's tables, one step per typed
character: (character, position of the wanted letter it was an attempt
at, kind), the kind a string ("hit", "miss", "swap", "insert", and any
kind a later model adds), and one per dropped double: ("", position of the
letter typed once for two, "undouble"). Both words folded to lower case, 1 to 99 characters each;
parameters a typolab.Parameters or None for the defaults.)";

const char* const kFitDoc =
    R"(The parameters that best explain pairs, an iterable of (wanted, typed),
as `typolab fit` fits the lines 'wanted<TAB>typed' (numbered from 1 in
messages): errors_only (--errors-only), start a typolab.Parameters to
start from (--parameters; None for the defaults), layout a keyboard to fit
on (--layout: "ring", "qwerty" or a layout file), swaps (--swaps),
undouble (--undouble), insertions (--insertions), learned_keys a file
to write the learned rows of the letters to (--learned-keys FILE; the
returned parameters name it). Returns
typolab.Parameters; raises typolab.Error with the command line's message.)";

}  // namespace

void bindPairs(py::module_& module) {
  module.def("score", &scoreTyping, kScoreDoc, py::arg("wanted"), py::arg("typed"),
             py::arg("parameters") = py::none());
  module.def("fit", &fitTypings, kFitDoc, py::arg("pairs"), py::arg("errors_only") = false,
             py::arg("start") = py::none(), py::arg("layout") = py::none(),
             py::arg("swaps") = false, py::arg("undouble") = false, py::arg("insertions") = false,
             py::arg("learned_keys") = py::none());
}

}  // namespace typosim
