// The road every indicator function body takes: array intake, conversion of
// `config`, input checks, key normalisation, zero check, the reader; then the
// computation and one of the result writers below.
//
//   VM_BODY(percent_rank) {
//     VM_TRY(in, indicator_inputs<PercentRankConfig>(a, 1, {"period"}));
//     return lift_series(indicators::percent_rank(in[0], in.config));
//   }
#pragma once

#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "bindings/python/convert.hpp"
#include "bindings/python/frame.hpp"
#include "bindings/python/validation.hpp"
#include "core/json.hpp"

namespace velmoric::py {

// A function without a configuration record.
struct NoConfig {};

template <class R>
struct IndicatorInputs {
  std::vector<FloatArray> arrays;
  std::optional<R> config;
  std::span<const double> operator[](std::size_t i) const { return arrays[i].view(); }
};

// Arrays are the first `arrays` parameters, in order; `config` (when the
// function has one) is the parameter right after them.
struct ArrayIntake {
  std::vector<FloatArray> arrays;
  std::optional<json::Value> config;  // converted, not yet normalised
};
Result<ArrayIntake> intake_arrays(const Args& a, std::size_t arrays, bool has_config);

// One array: non-empty; several: all non-empty and of the first one's length.
Result<void> check_arrays(const Args& a, const std::vector<FloatArray>& arrays);

// "<key> must be greater than zero" for the first listed key whose value is
// the integer 0 in a non-empty normalised object.
Result<void> zero_check(const std::optional<json::Value>& normalized, std::initializer_list<std::string_view> keys);

template <class R = NoConfig>
Result<IndicatorInputs<R>> indicator_inputs(const Args& a, std::size_t arrays,
                                            std::initializer_list<std::string_view> zero_keys = {}) {
  constexpr bool has_config = !std::is_same_v<R, NoConfig>;
  VM_TRY(in, intake_arrays(a, arrays, has_config));
  VM_CHECK(check_arrays(a, in.arrays));
  IndicatorInputs<R> out;
  out.arrays = std::move(in.arrays);
  if constexpr (has_config) {
    if (in.config) in.config = json::camelize_keys(std::move(*in.config));
    VM_CHECK(zero_check(in.config, zero_keys));
    VM_TRY(rec, parse_config<R>(in.config));
    out.config = std::move(rec);
  }
  return out;
}

// ---- result writers ----

PyResult series(std::vector<double> v);

template <class T>
PyResult lift_series(indicators::Result<T> r) {
  if (!r) return std::unexpected(indicator_error_to_py(r.error()));
  return series(std::move(*r));
}

namespace detail {
inline PyResult field_to_py(const std::vector<double>& v) { return f64_array(v); }
inline PyResult field_to_py(double v) { return float_or_none(v); }
inline PyResult field_to_py(const std::string& s) { return py_string(s); }
inline PyResult field_to_py(const std::vector<std::uint32_t>& v) { return u32_array(v); }
}  // namespace detail

// A result record as a dict, keys in byte order (the record's fields() list).
template <class R>
PyResult result_to_py(const R& r) {
  constexpr auto fields = R::fields();
  constexpr std::size_t n = std::tuple_size_v<decltype(fields)>;
  std::array<std::string_view, n> names{};
  std::array<Ref, n> values{};
  std::optional<Error> err;
  std::size_t i = 0;
  std::apply([&](const auto&... f) {
    ((names[i] = f.name,
      err ? void() : [&] {
        auto v = detail::field_to_py(r.*(f.member));
        if (!v) err = std::move(v.error());
        else values[i] = std::move(*v);
      }(),
      ++i),
     ...);
  }, fields);
  if (err) return std::unexpected(std::move(*err));
  std::array<std::size_t, n> order{};
  for (std::size_t k = 0; k < n; ++k) order[k] = k;
  std::sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) { return names[x] < names[y]; });
  Ref d = Ref::steal(PyDict_New());
  if (!d) return std::unexpected(Error::fetch());
  for (std::size_t k : order) {
    if (PyDict_SetItemString(d.get(), std::string(names[k]).c_str(), values[k].get()) < 0)
      return std::unexpected(Error::fetch());
  }
  return d;
}

template <class R>
PyResult lift_record(indicators::Result<R> r) {
  if (!r) return std::unexpected(indicator_error_to_py(r.error()));
  return result_to_py(*r);
}

}  // namespace velmoric::py
