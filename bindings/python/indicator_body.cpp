/*
 * Holds the non-template steps of the indicator road: taking the arrays, converting config to
 * JSON, checking array lengths, refusing zero values, and writing lists of strings and series as
 * results. take_arrays fills a call's in-place array list, and intake_arrays pairs that list with
 * the raw config. zero_check expects a config whose keys are already camelised.
 */
#include "bindings/python/indicator_body.hpp"

#include "core/camelize.hpp"

namespace velmoric::py {

Result<void> take_arrays(const Args& a, std::size_t arrays, CallArrays& out) {
  for (std::size_t i = 0; i < arrays; ++i) {
    // The usual argument made in its place in the list.
    PyObject* o = a.raw(i);
    // A non-empty view is a ready float64 array, borrowed without a copy. An empty view, which an
    // empty array also gives, goes through conversion for its copy or its error.
    if (const std::span<const double> values = float64_values(o); !values.empty()) {
      out.emplace_back(Ref::borrow(o), values);
      continue;
    }
    VM_TRY(arr, converted_float_array(o, a.name(i)));
    out.push_back(std::move(arr));
  }
  return {};
}

Result<ArrayIntake> intake_arrays(const Args& a, std::size_t arrays, bool has_config) {
  ArrayIntake out;
  VM_CHECK(take_arrays(a, arrays, out.arrays));
  if (has_config) {
    VM_TRY(cfg, extract_json(a.opt(arrays), a.name(arrays)));
    out.config = std::move(cfg);
  }
  return out;
}

Result<void> check_arrays(const Args& a, const CallArrays& arrays) {
  if (arrays.empty()) return {};
  const std::size_t n = arrays[0].size();
  for (std::size_t i = 0; i < arrays.size(); ++i) {
    // The first array is checked too. Lengths are compared with the first array's, so arrays of 5
    // and 4 values give "<second name> has length 4, expected 5".
    if (arrays[i].size() == 0)
      return std::unexpected(value_error_from_string(std::string(a.name(i)) + " must not be empty"));
    if (arrays[i].size() != n)
      return std::unexpected(value_error_from_string(std::string(a.name(i)) + " has length " +
                                                     std::to_string(arrays[i].size()) + ", expected " +
                                                     std::to_string(n)));
  }
  return {};
}

Result<void> zero_check(const std::optional<json::Value>& normalized, std::initializer_list<std::string_view> keys) {
  if (!normalized || !normalized->is_object() || normalized->as_object().empty()) return {};
  for (std::string_view key : keys) {
    const json::Value* v = normalized->find(camel_key(key));
    // Only a number held as unsigned 0 is refused, and the first listed key that matches wins.
    if (v != nullptr && v->is_number() && v->as_number().is_unsigned() && v->as_number().u64() == 0)
      return std::unexpected(zero_error(key));
  }
  return {};
}

std::string camel_key(std::string_view key) {
  json::Object probe;
  probe.emplace(std::string(key), json::Value());
  json::Value camel = json::camelize_keys(json::Value(std::move(probe)));
  // The key of a one-key object is read back after camelize_keys, so the key is spelled exactly as
  // the config's own keys were rewritten.
  return camel.as_object().begin()->first;
}

Error zero_error(std::string_view key) {
  return value_error_from_string(std::string(key) + " must be greater than zero");
}

namespace detail {
PyResult field_to_py(const std::vector<std::string>& v) {
  Ref list = Ref::steal(PyList_New(static_cast<Py_ssize_t>(v.size())));
  if (!list) return std::unexpected(Error::fetch());
  for (std::size_t i = 0; i < v.size(); ++i) {
    VM_TRY(item, py_string(v[i]));
    PyList_SetItem(list.get(), static_cast<Py_ssize_t>(i), item.release());
  }
  return list;
}
}  // namespace detail

Result<void> require_nonzero(std::optional<std::uint32_t> v, std::string_view name) {
  // An empty optional never equals 0, so a value that was left out passes.
  if (v == 0u) return std::unexpected(zero_error(name));
  return {};
}

PyResult series(std::vector<double> v) { return f64_array(std::move(v)); }

}  // namespace velmoric::py
