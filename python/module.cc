// The Python module typolab._native: the typing model, typolab's type,
// score, fit and correct, over the library the command line runs on.
#include <pybind11/pybind11.h>

#include "python/bindings.h"

namespace typosim {

namespace {

void bindModule(py::module_& module) {
  module.doc() = "typolab's typing model, typing, scoring, fitting and correcting (native part).";
  py::register_exception<ModuleError>(module, "Error", PyExc_ValueError).doc() =
      "A fault typolab reports: the command line's message.";
  bindParameters(module);
  bindTypist(module);
  bindPairs(module);
  bindCorrector(module);
}

}  // namespace

}  // namespace typosim

PYBIND11_MODULE(_native, module) { typosim::bindModule(module); }
