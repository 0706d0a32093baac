// typolab.Parameters: a parameters file, or keyword arguments named as its
// lines, read through the parameters file's own reader.
#include <pybind11/pybind11.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "models/message_text.h"
#include "python/bindings.h"
#include "typolab/layout_file.h"
#include "typolab/parameters_file.h"

namespace typosim {

namespace {

// The name keyword arguments are read under, in place of a file's.
const char* const kKeywordsName = "keywords";

// The text a keyword argument's value stands for in a parameters file:
// the shortest text of a number that reads back as it, a string as it is.
std::string valueText(const py::handle& value) {
  // The repr of a Python float is the shortest text that reads back as the same double, so 0.7
  // goes in as "0.7" and loses nothing. A bool passes the integer test too and becomes "True" or
  // "False".
  if (PyFloat_Check(value.ptr()) || PyLong_Check(value.ptr())) return py::repr(value);
  return py::str(value);
}

// Each name is to make one line of the text. A name with a line break or an equals sign could add
// a line or change where the value starts, and would upset the line numbers keywordFault relies
// on.
bool isParameterName(const std::string& name) {
  return !name.empty() && name.find_first_of("=# \t\r\n\"") == std::string::npos;
}

// A fault of the keywords' text ("keywords:LINE: what"), told by the
// keyword of that line as given ("NAME=VALUE: what").
std::string keywordFault(const std::string& fault, const std::vector<std::string>& given) {
  std::string prefix = std::string(kKeywordsName) + ":";
  if (fault.compare(0, prefix.size(), prefix) != 0) return fault;
  char* end = nullptr;
  unsigned long line = std::strtoul(fault.c_str() + prefix.size(), &end, 10);
  if (line == 0 || line > given.size() || *end != ':') return fault;
  return given[line - 1] + end;
}

// text and given grow together, one entry for each keyword in the same order, so that line N of
// the text belongs to given[N - 1]. Keep the two in step when changing the loop.
ModuleParameters parametersOfKeywords(const py::kwargs& keywords) {
  std::string text;
  std::vector<std::string> given;
  for (auto item : keywords) {
    std::string name = py::str(item.first);
    std::string value = valueText(item.second);
    if (!isParameterName(name)) throw ModuleError("unknown parameter " + quotedForMessage(name));
    text += parameterLineText(name, value);
    // Uses the repr, so a message shows the value as the caller wrote it, a string with its
    // quotes: layout='qwerty'.
    given.push_back(name + "=" + std::string(py::repr(item.second)));
  }
  ModuleParameters parameters;
  std::string fault;
  // No folder is passed, since keywords have no file whose folder a relative layout could be taken
  // from.
  if (!readParametersText(text, kKeywordsName, "", &parameters.typist, &fault)) {
    throw ModuleError(keywordFault(fault, given));
  }
  return parameters;
}

ModuleParameters parametersOfFile(const std::string& path) {
  ModuleParameters parameters;
  std::string fault;
  if (!readParametersFile(path, &parameters.typist, &fault)) throw ModuleError(fault);
  // The record keeps the folder for later use: fit passes it on when settling its start, and
  // pickling stores it so that the text can be read again.
  parameters.layoutFolder = folderOfFile(path);
  return parameters;
}

ModuleParameters makeParameters(const py::object& path, const py::kwargs& keywords) {
  // With neither a path nor keywords, the text read is empty and the defaults result.
  if (path.is_none()) return parametersOfKeywords(keywords);
  if (keywords.size() > 0) {
    throw py::type_error("Parameters takes a parameters file or keyword arguments, not both");
  }
  py::object os = py::module_::import("os");
  // Takes str, bytes or os.PathLike; fspath raises TypeError for anything else, such as a number.
  return parametersOfFile(py::str(os.attr("fsdecode")(os.attr("fspath")(path))));
}

const char* const kParametersDoc = R"(The typing model's parameters.

Parameters(path) reads a parameters file; Parameters(**keywords) takes the
lines of one as keyword arguments named as in the file (P_hit=0.7,
deg_kb=2.5, P_swap=0.01, layout="qwerty", ...), every name the file knows.
Both go through the file's own reader: a name not given keeps its default,
and the same faults raise typolab.Error with the same messages (a file's
naming its line, FILE:LINE: ...; a keyword's naming the keyword). A
relative layout file is taken from the parameters file's folder, or from
the working directory for a keyword. str() gives the file's format, which
reads back as the same parameters.)";

}  // namespace

ModuleParameters parametersOrDefaults(const py::object& parameters) {
  if (parameters.is_none()) return ModuleParameters();
  // Returns a copy, so callers may change the record without touching the Python object.
  return parameters.cast<ModuleParameters>();
}

void bindParameters(py::module_& module) {
  py::class_<ModuleParameters>(module, "Parameters", kParametersDoc)
      .def(py::init(&makeParameters), py::arg("path") = py::none(),
           "Reads the parameters file at path, or takes keyword arguments named as its lines.")
      .def(
          "__str__",
          [](const ModuleParameters& parameters) { return parametersFileText(parameters.typist); },
          "The parameters in the parameters file's format.")
      .def(py::pickle(
          [](const ModuleParameters& parameters) {
            // The state is the text that str() gives and the folder, in this order; the function
            // below reads them by the same positions, so change both together.
            return py::make_tuple(parametersFileText(parameters.typist), parameters.layoutFolder);
          },
          [](const py::tuple& state) {
            ModuleParameters parameters;
            // Set before the text is read, because the reader is given this folder.
            parameters.layoutFolder = state[1].cast<std::string>();
            std::string fault;
            // Unpickling goes through the same reader as a file, so text it refuses raises
            // typolab.Error, under the name "pickled parameters".
            if (!readParametersText(state[0].cast<std::string>(), "pickled parameters",
                                    parameters.layoutFolder, &parameters.typist, &fault)) {
              throw ModuleError(fault);
            }
            return parameters;
          }))
      .def("__repr__", [](const ModuleParameters& parameters) {
        return "<typolab.Parameters\n" + parametersFileText(parameters.typist) + ">";
      });
}

}  // namespace typosim
