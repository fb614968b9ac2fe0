#include "bindings/python/indicator_body.hpp"

#include "core/camelize.hpp"

namespace velmoric::py {

Result<ArrayIntake> intake_arrays(const Args& a, std::size_t arrays, bool has_config) {
  ArrayIntake out;
  out.arrays.reserve(arrays);
  for (std::size_t i = 0; i < arrays; ++i) {
    VM_TRY(arr, extract_float_array(a.raw(i), a.name(i)));
    out.arrays.push_back(std::move(arr));
  }
  if (has_config) {
    VM_TRY(cfg, extract_json(a.opt(arrays), a.name(arrays)));
    out.config = std::move(cfg);
  }
  return out;
}

Result<void> check_arrays(const Args& a, const std::vector<FloatArray>& arrays) {
  if (arrays.empty()) return {};
  const std::size_t n = arrays[0].size();
  for (std::size_t i = 0; i < arrays.size(); ++i) {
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
    json::Object probe;
    probe.emplace(std::string(key), json::Value());
    json::Value camel = json::camelize_keys(json::Value(std::move(probe)));
    const json::Value* v = normalized->find(camel.as_object().begin()->first);
    if (v != nullptr && v->is_number() && v->as_number().is_unsigned() && v->as_number().u64() == 0)
      return std::unexpected(value_error_from_string(std::string(key) + " must be greater than zero"));
  }
  return {};
}

PyResult series(std::vector<double> v) { return f64_array(std::move(v)); }

}  // namespace velmoric::py
