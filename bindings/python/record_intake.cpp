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

bool plain_config(PyObject* o) {
  if (PyDict_CheckExact(o)) {
    Py_ssize_t pos = 0;
    PyObject *key = nullptr, *value = nullptr;
    while (PyDict_Next(o, &pos, &key, &value))
      if (!PyUnicode_CheckExact(key) || !intake::plain_scalar(key) || !intake::plain_scalar(value)) return false;
    return true;
  }
  if (PyList_CheckExact(o) || PyTuple_CheckExact(o)) {
    const bool list = PyList_CheckExact(o);
    const Py_ssize_t n = list ? PyList_Size(o) : PyTuple_Size(o);
    for (Py_ssize_t i = 0; i < n; ++i)
      if (!intake::plain_scalar(list ? PyList_GetItem(o, i) : PyTuple_GetItem(o, i))) return false;
    return true;
  }
  return intake::plain_scalar(o);
}

}  // namespace velmoric::py

namespace velmoric::py {
// The report lists are read by the screens over reports; instantiated here so
// the nested reader is compiled with the rest.
template class RecordList<records::FundamentalPoint>;
}  // namespace velmoric::py
