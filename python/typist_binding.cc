// typolab.Typist: text typed as `typolab type` types it, from str or bytes
// to the same kind, one text or a batch of them, the GIL released while it
// types.
#include <pybind11/pybind11.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "python/bindings.h"
#include "simulation/silent_typing.h"
#include "typolab/exit_status.h"
#include "typolab/thread_count.h"
#include "typolab/typing_options.h"
#include "typolab/typing_pipeline.h"

namespace typosim {

namespace {

// A typist: the parameters' tables prepared once, a seed, and the threads
// each call types on.
class ModuleTypist {
 public:
  // parameters_ is declared before tables_, so the tables are built from the stored copy and not
  // from the caller's record. This is the costly step, done once for each typist.
  ModuleTypist(const ModuleParameters& parameters, std::uint64_t seed, int threads)
      : parameters_(parameters),
        seed_(seed),
        threads_(threads),
        tables_(new TypingTables(builtTypingTables(parameters_.typist))) {}

  const ModuleParameters& parameters() const { return parameters_; }
  std::uint64_t seed() const { return seed_; }
  int threads() const { return threads_; }
  // A borrowed pointer, valid only while the typist lives.
  const TypingTables* tables() const { return tables_.get(); }

 private:
  ModuleParameters parameters_;
  std::uint64_t seed_;
  int threads_;
  // Built in the constructor and handed out only as const, so calls from several Python threads
  // can share the tables without a lock.
  std::unique_ptr<TypingTables> tables_;
};

// The keyword arguments of type and type_batch, as the command line's
// options.
struct CallOptions {
  TypingOptions typing;
  std::uint64_t copy = 1;
  std::uint64_t firstLine = 1;
};

// Single values are checked first, each under its command line name, and the options as a whole at
// the end by typingOptionsFault. firstLine stays 1 here, since only typeText takes it.
CallOptions callOptions(const py::object& copy, const py::object& field, const py::object& jsonKey,
                        const py::object& wordRate, const py::iterable& keep, bool typeEverything) {
  CallOptions options;
  options.copy = wholeNumber(copy, "--copies", 1, kMaxCopies);
  if (!field.is_none()) options.typing.field = wholeNumber(field, "--field", 1, UINT64_MAX);
  if (!jsonKey.is_none()) {
    // The flag tells a key that was given from none at all, whatever the key's text; the word rate
    // has one for the same reason.
    options.typing.jsonKeyGiven = true;
    options.typing.jsonKey = jsonKey.cast<std::string>();
  }
  if (!wordRate.is_none()) {
    options.typing.wordRateGiven = true;
    options.typing.wordRate = wordRate.cast<double>();
  }
  // The patterns are copied into C++ strings, so the run needs no Python object once the GIL is
  // released.
  for (py::handle pattern : keep)
    options.typing.keptPatterns.push_back(pattern.cast<std::string>());
  options.typing.typeEverything = typeEverything;
  std::string fault = typingOptionsFault(options.typing);
  if (!fault.empty()) throw ModuleError(fault);
  return options;
}

// The run refers to the typist's tables and does not own them, so the typist must outlive it.
// Within a call it does, as the caller holds the object.
TypingRun typingRun(const ModuleTypist& typist, const CallOptions& options) {
  TypingRun run;
  applyTypingOptions(options.typing, typist.tables(), &run);
  run.seed = typist.seed();
  // The copy is chosen as the first copy of the run, so copy=3 gives what the third copy of each
  // line would be, without typing the first two.
  run.firstCopy = options.copy;
  run.threads = typist.threads();
  run.firstLine = options.firstLine;
  return run;
}

// Types `bytes` as one input; raises ModuleError with the run's fault.
void typeReleased(const TypingRun& run, const std::string& bytes, std::string* typed,
                  std::string* trace) {
  std::string fault;
  int status = kStatusSuccess;
  {
    // Only C++ strings and the run are touched inside, so other Python threads go on while this
    // one types. The status is looked at after the GIL is back.
    py::gil_scoped_release released;
    status = typeBytes(run, bytes.data(), bytes.size(), typed, trace, &fault);
  }
  // The run may fail without leaving a text, and the exception still needs a message.
  if (status != kStatusSuccess) throw ModuleError(fault.empty() ? "the typing failed" : fault);
}

py::object typeText(const ModuleTypist& typist, const py::handle& text, const py::object& copy,
                    const py::object& field, const py::object& jsonKey, const py::object& wordRate,
                    const py::iterable& keep, bool typeEverything, const py::object& firstLine,
                    bool withTrace) {
  CallOptions options = callOptions(copy, field, jsonKey, wordRate, keep, typeEverything);
  options.firstLine = wholeNumber(firstLine, "--first-line", 1, UINT64_MAX);
  std::string bytes;
  bool isBytes = false;
  appendTextBytes(text, &bytes, &isBytes);
  TypingRun run = typingRun(typist, options);
  std::string typed, trace;
  // A null trace tells the run that none is wanted.
  typeReleased(run, bytes, &typed, withTrace ? &trace : nullptr);
  py::object result = textOfBytes(typed.data(), typed.size(), isBytes);
  if (!withTrace) return result;
  return py::make_tuple(result, textOfBytes(trace.data(), trace.size(), isBytes));
}

// Where each text of a batch stands in the joined input: its lines, and
// whether a newline was added after it.
struct BatchText {
  // Counts the newline that joinTexts may add, so it is at least 1, even for an empty text.
  std::size_t lines = 0;
  bool newlineAdded = false;
  bool isBytes = false;
};

std::size_t newlinesIn(const char* bytes, std::size_t size) {
  std::size_t count = 0;
  // Each newline found moves the start just past it. At the end the remaining size is 0, memchr
  // returns null and the loop stops, so "a\nb\n" gives 2 and "ab" gives 0.
  for (const char* end = bytes + size;
       (bytes = static_cast<const char*>(std::memchr(bytes, '\n', end - bytes))) != nullptr;
       ++bytes) {
    ++count;
  }
  return count;
}

// The texts joined, each ending in a newline, so that their lines are typed
// in one run as each would be alone.
std::vector<BatchText> joinTexts(const py::iterable& texts, std::string* joined) {
  // The texts "ab", "" and "c\n" join to "ab\n\nc\n": each has one line, and a newline was added
  // to the first two but not the third. splitTyped needs these facts to undo the joining.
  std::vector<BatchText> placed;
  for (py::handle text : texts) {
    BatchText entry;
    std::size_t start = joined->size();
    appendTextBytes(text, joined, &entry.isBytes);
    // The empty case is tested first, because back() would otherwise see the newline that ends the
    // text before it, and an empty text would get no line of its own.
    entry.newlineAdded = joined->size() == start || joined->back() != '\n';
    if (entry.newlineAdded) joined->push_back('\n');
    entry.lines = newlinesIn(joined->data() + start, joined->size() - start);
    placed.push_back(entry);
  }
  return placed;
}

// Each text's typing cut from the typing of the joined texts.
py::list splitTyped(const std::string& typed, const std::vector<BatchText>& placed) {
  // Walks the typing once, taking as many lines for each text as it had in the joined input. This
  // rests on the run writing exactly one line for each line read, in the same order.
  py::list results;
  const char* at = typed.data();
  const char* end = at + typed.size();
  for (const BatchText& entry : placed) {
    const char* start = at;
    for (std::size_t line = 0; line < entry.lines; ++line) {
      // The step past the newline leaves `at` on the start of the next line, or on the end after
      // the last one.
      at = static_cast<const char*>(std::memchr(at, '\n', end - at)) + 1;
    }
    // A newline added by joinTexts is cut off again: "ab" typed as "abb\n" is 4 bytes long and
    // gives back 3. A newline of the text's own is kept.
    std::size_t size = static_cast<std::size_t>(at - start) - (entry.newlineAdded ? 1 : 0);
    results.append(textOfBytes(start, size, entry.isBytes));
  }
  return results;
}

// Raises the fault of the first text that cannot be typed alone, named by
// its index.
[[noreturn]] void raiseFaultyText(const TypingRun& run, const py::list& texts) {
  // Runs only after a batch has failed. The message of the joined run would count lines across all
  // texts, so each text is typed again alone until one fails, and its typing is thrown away.
  for (std::size_t i = 0; i < texts.size(); ++i) {
    std::string bytes, typed;
    bool isBytes = false;
    appendTextBytes(texts[i], &bytes, &isBytes);
    try {
      typeReleased(run, bytes, &typed, nullptr);
    } catch (const ModuleError& error) {
      // With the second text at fault, the message starts with "texts[1]: ", counting from 0 as
      // Python does.
      throw ModuleError("texts[" + std::to_string(i) + "]: " + error.what());
    }
  }
  // Reached when every text can be typed alone although the joined run failed. The function never
  // returns, so typeBatch does not go on to cut up a failed typing.
  throw ModuleError("the typing failed");
}

py::list typeBatch(const ModuleTypist& typist, const py::iterable& texts, const py::object& copy,
                   const py::object& field, const py::object& jsonKey, const py::object& wordRate,
                   const py::iterable& keep, bool typeEverything) {
  CallOptions options = callOptions(copy, field, jsonKey, wordRate, keep, typeEverything);
  TypingRun run = typingRun(typist, options);
  // A copy as a list, because a generator can be walked only once, and the texts are needed again
  // by raiseFaultyText if the run fails.
  py::list items(texts);
  std::string joined, typed;
  std::vector<BatchText> placed = joinTexts(items, &joined);
  std::string fault;
  int status = kStatusSuccess;
  {
    py::gil_scoped_release released;
    status = typeBytes(run, joined.data(), joined.size(), &typed, nullptr, &fault);
    // Swapping with an empty string frees the memory of the joined input before the results are
    // built, so the input, the typing and the pieces are not all held at once. clear() would keep
    // the memory.
    std::string().swap(joined);
  }
  // Must come before the cutting, which counts on a complete typing.
  if (status != kStatusSuccess) raiseFaultyText(run, items);
  return splitTyped(typed, placed);
}

std::unique_ptr<ModuleTypist> makeTypist(const py::object& parameters, const py::object& seed,
                                         const py::object& threads) {
  // A seed from the clock is drawn once, when the typist is made, and then kept. Later calls use
  // the same seed, and reading .seed allows the typing to be repeated.
  std::uint64_t seedValue =
      seed.is_none() ? seedFromClock() : wholeNumber(seed, "--seed", 0, UINT64_MAX);
  // The range check comes before the narrowing to int, so a huge number is refused rather than cut
  // to a small one.
  int threadCount = threads.is_none()
                        ? defaultThreadCount()
                        : static_cast<int>(wholeNumber(threads, "--threads", 1, kMaxThreads));
  return std::make_unique<ModuleTypist>(parametersOrDefaults(parameters), seedValue, threadCount);
}

const char* const kTypistDoc = R"(A typist that types text as `typolab type` does.

Typist(parameters=None, *, seed=None, threads=None): parameters a
typolab.Parameters (None for the defaults); seed a whole number from 0 to
2**64 - 1, or None for the clock's nanoseconds (readable as .seed); threads
the typing threads of each call (None for the number of cores, as
--threads). The tables are prepared once; one Typist may type from several
Python threads at once.)";

const char* const kTypeDoc =
    R"(The typing of text: exactly the bytes `typolab type --seed SEED` writes
for it as its one input, with the options named alike: copy=C the typing
of copy C (`--copies C` writes it as each line's C-th copy), field=N
(--field), json_key=KEY (--json-key), word_rate=P (--word-rate), keep=
patterns (--keep, each an ECMAScript regular expression), type_everything
(--type-everything), first_line=N (--first-line: the trace numbers lines
from N). str in, str out; bytes in, bytes out. With trace=True, returns
(typed, trace), the trace as --trace writes it. Raises typolab.Error with
the command line's message for a wrong option or a line that cannot be
typed.)";

const char* const kTypeBatchDoc =
    R"(The typing of each text of texts, a list: [type(t, ...) for t in texts],
typed in one run on the typist's threads with the GIL released, for a data
set's map(batched=True). A text that cannot be typed raises typolab.Error
naming it: "texts[I]: ...".)";

}  // namespace

void bindTypist(py::module_& module) {
  py::class_<ModuleTypist>(module, "Typist", kTypistDoc)
      .def(py::init(&makeTypist), py::arg("parameters") = py::none(), py::kw_only(),
           py::arg("seed") = py::none(), py::arg("threads") = py::none())
      .def(py::pickle(
          [](const ModuleTypist& typist) {
            // The tables are left out of the state because the parameters are enough to build them
            // again. The parameters are pickled in turn by their own pickle support.
            return py::make_tuple(typist.parameters(), typist.seed(), typist.threads());
          },
          [](const py::tuple& state) {
            // Goes through the constructor, so the tables are prepared anew in the process that
            // unpickles. The seed is restored as well, so a typist made with seed=None keeps the
            // one it drew.
            return std::make_unique<ModuleTypist>(state[0].cast<ModuleParameters>(),
                                                  state[1].cast<std::uint64_t>(),
                                                  state[2].cast<int>());
          }))
      .def_property_readonly("seed", &ModuleTypist::seed, "The seed the typist types from.")
      .def_property_readonly("threads", &ModuleTypist::threads, "The threads of each call.")
      .def_property_readonly(
          "parameters", [](const ModuleTypist& typist) { return typist.parameters(); },
          "The typist's parameters.")
      .def("type", &typeText, kTypeDoc, py::arg("text"), py::arg("copy") = 1,
           py::arg("field") = py::none(), py::arg("json_key") = py::none(),
           py::arg("word_rate") = py::none(), py::arg("keep") = py::tuple(),
           py::arg("type_everything") = false, py::arg("first_line") = 1, py::arg("trace") = false)
      .def("type_batch", &typeBatch, kTypeBatchDoc, py::arg("texts"), py::arg("copy") = 1,
           py::arg("field") = py::none(), py::arg("json_key") = py::none(),
           py::arg("word_rate") = py::none(), py::arg("keep") = py::tuple(),
           py::arg("type_everything") = false);
}

}  // namespace typosim
