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

bool number_of(PyObject* v, double& out) {
  if (PyFloat_Check(v)) {
    out = PyFloat_AsDouble(v);
    return std::isfinite(out);
  }
  if (!PyLong_Check(v) || PyBool_Check(v)) return false;
  int overflow = 0;
  const long long i = PyLong_AsLongLongAndOverflow(v, &overflow);
  if (overflow != 0 || (i == -1 && PyErr_Occurred())) {
    PyErr_Clear();
    return false;
  }
  out = static_cast<double>(i);
  return true;
}

}  // namespace velmoric::py::intake

namespace velmoric::py {
// The report lists are read by the screens over reports; instantiated here so
// the nested reader is compiled with the rest.
template class RecordList<records::FundamentalPoint>;
}  // namespace velmoric::py
