// The pieces of the Python module typolab._native that its binding files
// share: the exception it raises, its parameters object, and the text
// conversions between Python and the library's bytes.
#ifndef TYPOSIM_PYTHON_BINDINGS_H_
#define TYPOSIM_PYTHON_BINDINGS_H_

#include <pybind11/pybind11.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "models/typist_parameters.h"

namespace typosim {

namespace py = pybind11;

// Raised as typolab.Error (a ValueError) with the command line's message.
class ModuleError : public std::runtime_error {
 public:
  explicit ModuleError(const std::string& message) : std::runtime_error(message) {}
};

// typolab.Parameters: a parameter record and the folder its layout file
// name is relative to ("" for the working directory).
struct ModuleParameters {
  TypistParameters typist;
  std::string layoutFolder;
};

// The record of `parameters` (a typolab.Parameters or None, for the
// defaults).
ModuleParameters parametersOrDefaults(const py::object& parameters);

// The bytes of `text` (str, as UTF-8 with lone surrogates as their escaped
// bytes, or bytes) appended to *bytes; *isBytes says which it was.
// Raises TypeError for anything else.
void appendTextBytes(const py::handle& text, std::string* bytes, bool* isBytes);

// `size` bytes as the caller's kind of text: bytes, or str decoded as UTF-8
// with undecodable bytes as lone surrogates (the inverse of the above).
py::object textOfBytes(const char* bytes, std::size_t size, bool asBytes);

// A whole number from `low` to `high` given as the option `name` of the
// command line; raises ModuleError with its message otherwise.
std::uint64_t wholeNumber(const py::handle& value, const char* name, std::uint64_t low,
                          std::uint64_t high);

void bindParameters(py::module_& module);
void bindTypist(py::module_& module);
void bindPairs(py::module_& module);
void bindCorrector(py::module_& module);

}  // namespace typosim

#endif  // TYPOSIM_PYTHON_BINDINGS_H_
