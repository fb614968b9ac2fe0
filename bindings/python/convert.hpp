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
PyResult json_value_to_py(const json::Value& v);
Error unsupported_object_error();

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
