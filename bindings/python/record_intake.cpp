#include "bindings/python/record_intake.hpp"

namespace velmoric::py::intake {

bool plain_scalar(PyObject* v) {
  if (v == Py_None || PyBool_Check(v) || PyFloat_Check(v)) return true;
  double d = 0;
  if (PyLong_CheckExact(v)) return number_of(v, d);
  if (PyUnicode_CheckExact(v)) {
    if (PyUnicode_AsUTF8AndSize(v, nullptr) != nullptr) return true;
    PyErr_Clear();
  }
  return false;
}

}  // namespace velmoric::py::intake

namespace velmoric::py {
// The report lists are read by the screens over reports; instantiated here so
// the nested reader is compiled with the rest.
template class RecordList<records::FundamentalPoint>;
}  // namespace velmoric::py
