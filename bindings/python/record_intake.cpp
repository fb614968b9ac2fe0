/*
 * Tells whether a configuration can be converted ahead of its turn: an exact dict with exact-str
 * keys, an exact list or tuple, or one value, with each member passing plain_value.
 */
#include "bindings/python/record_intake.hpp"

namespace velmoric::py {

bool plain_config(PyObject* o) {
  using intake_detail::plain_value;
  if (PyDict_CheckExact(o)) {
    Py_ssize_t pos = 0;
    PyObject *key = nullptr, *value = nullptr;
    while (PyDict_Next(o, &pos, &key, &value))
      if (!PyUnicode_CheckExact(key) || !plain_value(key) || !plain_value(value)) return false;
    return true;
  }
  // Nesting is refused, since a list or dict inside is never a plain value.
  if (PyList_CheckExact(o) || PyTuple_CheckExact(o)) {
    const bool list = PyList_CheckExact(o);
    const Py_ssize_t n = list ? PyList_Size(o) : PyTuple_Size(o);
    for (Py_ssize_t i = 0; i < n; ++i)
      if (!plain_value(list ? PyList_GetItem(o, i) : PyTuple_GetItem(o, i))) return false;
    return true;
  }
  return plain_value(o);
}

}  // namespace velmoric::py
