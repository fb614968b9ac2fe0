// Conversion between Python objects and the JSON value model, and the
// intakes that produce JSON values (record lists, configurations).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bindings/python/frame.hpp"
#include "core/camelize.hpp"
#include "core/config.hpp"
#include "core/json.hpp"

namespace velmoric::py {

Result<json::Value> py_to_json_value(PyObject* o);

// The text of a dict key as the JSON conversion takes it: a key that is not
// a UTF-8 str is "dict keys must be strings".
Result<std::string_view> dict_key_text(PyObject* key);

// Walks a dict in its own order as the JSON conversion reads it; a dict that
// changes while it is read is an internal fault. `f(key, value)` gets both
// objects held for the step and returns Result<void>.
template <class F>
Result<void> for_each_dict_item(PyObject* dict, F&& f) {
  Py_ssize_t start = PyDict_Size(dict), pos = 0, seen = 0;
  PyObject *key = nullptr, *value = nullptr;
  while (true) {
    if (PyDict_Size(dict) != start) throw Fault("dictionary changed size during iteration");
    if (!PyDict_Next(dict, &pos, &key, &value)) break;
    if (++seen > start) throw Fault("dictionary keys changed during iteration");
    Ref k = Ref::borrow(key), v = Ref::borrow(value);
    VM_CHECK(f(k.get(), v.get()));
  }
  return {};
}

// The same walk with each key as its text. `f(key, value)` returns Result<void>.
template <class F>
Result<void> for_each_dict_entry(PyObject* dict, F&& f) {
  return for_each_dict_item(dict, [&](PyObject* key, PyObject* value) -> Result<void> {
    VM_TRY(text, dict_key_text(key));
    return f(text, value);
  });
}
PyResult json_value_to_py(const json::Value& v);
Error unsupported_object_error();

// The iterator of a record-list argument: any sequence but a str. A refusal
// carries the note "while processing '<parameter>'". `size_hint` gets the
// sequence's length where it tells one.
Result<Ref> list_argument_iterator(PyObject* o, std::string_view parameter, std::size_t& size_hint);

// Walks a record-list argument in iteration order; `f(item)` returns
// Result<void>, and every failure, its own or the iteration's, gets the note.
template <class F>
Result<void> for_each_list_item(PyObject* o, std::string_view parameter, F&& f) {
  if (PyList_CheckExact(o)) {
    // A list's own iterator, without an iterator object: the length is read
    // again at every step, and each item is held while it is read.
    for (Py_ssize_t i = 0; i < PyList_Size(o); ++i) {
      Ref owned = Ref::borrow(PyList_GetItem(o, i));
      auto r = f(owned.get());
      if (!r) return std::unexpected(std::move(r.error()).with_note(parameter));
    }
    return {};
  }
  std::size_t hint = 0;
  VM_TRY(it, list_argument_iterator(o, parameter, hint));
  while (PyObject* item = PyIter_Next(it.get())) {
    Ref owned = Ref::steal(item);
    auto r = f(item);
    if (!r) return std::unexpected(std::move(r.error()).with_note(parameter));
  }
  if (PyErr_Occurred()) return std::unexpected(Error::fetch().with_note(parameter));
  return {};
}

// A record-list argument, one JSON value per element.
Result<std::vector<json::Value>> extract_value_list(PyObject* o, std::string_view parameter);

// An optional JSON value parameter: absent when omitted or None.
Result<std::optional<json::Value>> extract_json(PyObject* o, std::string_view parameter);

// The configuration road of every function with a `config`: convert, rewrite
// keys to camelCase, read the record. A reader failure is the ValueError
// "invalid config: <message>".
Result<std::optional<json::Value>> extract_config_value(PyObject* o, std::string_view parameter);

template <class R>
Result<std::optional<R>> parse_config(const std::optional<json::Value>& v) {
  auto r = config::parse<R>(v ? &*v : nullptr);
  if (!r) return std::unexpected(Error::value_error("invalid config: " + r.error()));
  return std::move(*r);
}

template <class R>
Result<std::optional<R>> extract_config(PyObject* o, std::string_view parameter) {
  VM_TRY(v, extract_config_value(o, parameter));
  return parse_config<R>(v);
}

}  // namespace velmoric::py
