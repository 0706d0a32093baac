// Text between Python and the library's bytes, and whole numbers checked
// as the command line checks them.
#include <cstdint>
#include <string>

#include "python/bindings.h"
#include "typolab/command_line.h"

namespace typosim {

void appendTextBytes(const py::handle& text, std::string* bytes, bool* isBytes) {
  if (PyBytes_Check(text.ptr())) {
    *isBytes = true;
    // Appends and never clears, which joinTexts and lexiconLines rely on: they add to a string
    // that may already hold text. The explicit size keeps zero bytes.
    bytes->append(PyBytes_AS_STRING(text.ptr()),
                  static_cast<std::size_t>(PyBytes_GET_SIZE(text.ptr())));
    return;
  }
  if (!PyUnicode_Check(text.ptr())) throw py::type_error("expected str or bytes");
  *isBytes = false;
  Py_ssize_t size = 0;
  // The buffer belongs to the str object, so it is copied out and not freed here. A str with lone
  // surrogates has no UTF-8 form, and the call then returns null with an error set.
  const char* utf8 = PyUnicode_AsUTF8AndSize(text.ptr(), &size);
  if (utf8 != nullptr) {
    bytes->append(utf8, static_cast<std::size_t>(size));
    return;
  }
  // The pending error must go before another Python call is made. With surrogateescape, U+DCFF
  // becomes the single byte 0xFF; a surrogate outside U+DC80 to U+DCFF still fails and raises
  // below.
  PyErr_Clear();  // lone surrogates: their escaped bytes
  py::bytes encoded = py::reinterpret_steal<py::bytes>(
      PyUnicode_AsEncodedString(text.ptr(), "utf-8", "surrogateescape"));
  if (!encoded) throw py::error_already_set();
  bytes->append(PyBytes_AS_STRING(encoded.ptr()),
                static_cast<std::size_t>(PyBytes_GET_SIZE(encoded.ptr())));
}

py::object textOfBytes(const char* bytes, std::size_t size, bool asBytes) {
  PyObject* object =
      asBytes ? PyBytes_FromStringAndSize(bytes, static_cast<Py_ssize_t>(size))
              : PyUnicode_DecodeUTF8(bytes, static_cast<Py_ssize_t>(size), "surrogateescape");
  if (object == nullptr) throw py::error_already_set();
  // The call above returned a new reference, so it is taken over without adding another, which
  // would leak the object.
  return py::reinterpret_steal<py::object>(object);
}

std::uint64_t wholeNumber(const py::handle& value, const char* name, std::uint64_t low,
                          std::uint64_t high) {
  // bool is a subclass of int, so True is turned away here instead of counting as 1.
  if (PyLong_Check(value.ptr()) && !PyBool_Check(value.ptr())) {
    unsigned long long number = PyLong_AsUnsignedLongLong(value.ptr());
    // A negative number or one of 2**64 and more returns the largest value with an error set. That
    // value is also a legal seed, so only the error tells the two apart. The error is then
    // cleared, and the message below takes its place.
    if (!PyErr_Occurred() && number >= low && number <= high) return number;
    PyErr_Clear();
  }
  throw ModuleError(wholeNumberFault(py::str(value), name, low, high));
}

}  // namespace typosim
