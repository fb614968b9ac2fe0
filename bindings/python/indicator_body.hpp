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
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <span>
#include <string>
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

// The series one call reads, kept in the call's frame (no function takes more
// than four).
using CallArrays = InPlace<FloatArray, 8>;

// The values of the arrays a call holds: the work a computation on them does.
inline std::size_t values_held(const CallArrays& arrays) {
  std::size_t n = 0;
  for (const FloatArray& a : arrays) n += a.size();
  return n;
}

template <class R>
struct IndicatorInputs {
  // Not defaulted: a value-initialised one would zero the arrays' storage.
  IndicatorInputs() {}
  CallArrays arrays;
  std::optional<R> config;
  std::span<const double> operator[](std::size_t i) const { return arrays[i].view(); }
  // f() without the interpreter lock when the arrays are long: f reads these
  // inputs and writes C++ values or arrays made for the result.
  template <class F>
  decltype(auto) compute(F&& f) const {
    const WithoutLock unlocked(values_held(arrays));
    return f();
  }
};

// Arrays are the first `arrays` parameters, in order; `config` (when the
// function has one) is the parameter right after them.
struct ArrayIntake {
  CallArrays arrays;
  std::optional<json::Value> config;  // converted, not yet normalised
};
Result<ArrayIntake> intake_arrays(const Args& a, std::size_t arrays, bool has_config);

// One array: non-empty; several: all non-empty and of the first one's length.
Result<void> check_arrays(const Args& a, const CallArrays& arrays);

// "<key> must be greater than zero" for the first listed key whose value is
// the integer 0 in a non-empty normalised object.
Result<void> zero_check(const std::optional<json::Value>& normalized, std::initializer_list<std::string_view> keys);

// The camelCase form under which a listed key is read.
std::string camel_key(std::string_view key);
Error zero_error(std::string_view key);

// The same refusal for a record read from the array form, which the object
// check above cannot see.
template <class R>
Result<void> zero_check_record(const R& rec, std::initializer_list<std::string_view> keys) {
  constexpr auto spec = config::spec_of<R>();
  for (std::string_view key : keys) {
    const std::string camel = camel_key(key);
    bool zero = false;
    std::apply([&](const auto&... f) {
      (([&] {
         if constexpr (std::is_same_v<typename std::decay_t<decltype(f)>::Type, std::uint32_t>)
           if (f.key == camel && rec.*(f.member) == 0u) zero = true;
       }()),
       ...);
    }, spec.fields);
    if (zero) return std::unexpected(zero_error(key));
  }
  return {};
}

namespace detail {

// Whether a dict key names a field: its camelCase key, or the snake_case
// spelling that normalises to it.
inline bool names_field(std::string_view given, std::string_view key) {
  if (given == key) return true;
  std::size_t j = 0;
  for (char c : key) {
    if (c == '_') return false;
    if (c >= 'A' && c <= 'Z') {
      if (j + 1 >= given.size() || given[j] != '_' || given[j + 1] != static_cast<char>(c - 'A' + 'a')) return false;
      j += 2;
    } else {
      if (j >= given.size() || given[j] != c) return false;
      ++j;
    }
  }
  return j == given.size();
}

// A number field's value as the reader would take it from a plain Python
// int or float: no value when it is anything else (None, NaN, a bool, 0,
// out of range), which the reader then sees for itself.
template <class T>
std::optional<T> plain_number(PyObject* v) {
  if constexpr (std::is_same_v<T, double>) {
    if (!PyFloat_CheckExact(v)) return std::nullopt;
    const double x = PyFloat_AsDouble(v);
    if (!std::isfinite(x)) return std::nullopt;
    return x;
  } else if constexpr (std::is_same_v<T, std::uint32_t> || std::is_same_v<T, std::int32_t>) {
    if (!PyLong_CheckExact(v)) return std::nullopt;
    int overflow = 0;
    const long long x = PyLong_AsLongLongAndOverflow(v, &overflow);
    if (overflow != 0 || x == 0 || x < std::numeric_limits<T>::min() || x > std::numeric_limits<T>::max()) {
      if (x == -1) PyErr_Clear();
      return std::nullopt;
    }
    return static_cast<T>(x);
  } else {
    return std::nullopt;
  }
}

// The keys a record's fields are read by, camelCase and snake_case, as the
// kept str objects: a dict written with these texts as literals holds the
// same objects, matched without reading their text. Null where a key could
// not be made (the text match serves) or where the two spellings agree.
template <class R>
struct FieldKeys {
  static constexpr std::size_t size = config::spec_of<R>().size;
  std::array<PyObject*, size> camel{}, snake{};
};

template <class R>
const FieldKeys<R>& field_keys() {
  static const FieldKeys<R> keys = [] {
    FieldKeys<R> k;
    std::size_t i = 0;
    std::apply([&](const auto&... f) {
      (([&] {
         std::string snake;
         for (char c : f.key) {
           if (c >= 'A' && c <= 'Z') {
             snake += '_';
             snake += static_cast<char>(c - 'A' + 'a');
           } else {
             snake += c;
           }
         }
         if (PyResult made = kept_key(f.key)) k.camel[i] = made->get();
         else PyErr_Clear();
         if (snake != f.key) {
           if (PyResult made = kept_key(snake)) k.snake[i] = made->get();
           else PyErr_Clear();
         }
         ++i;
       }()),
       ...);
    }, config::spec_of<R>().fields);
    return k;
  }();
  return keys;
}

// The field a dict key names, or the record's size for none.
template <class R>
std::size_t field_named(PyObject* key) {
  constexpr auto spec = config::spec_of<R>();
  const FieldKeys<R>& keys = field_keys<R>();
  for (std::size_t k = 0; k < spec.size; ++k)
    if (key == keys.camel[k] || key == keys.snake[k]) return k;
  if (!PyUnicode_CheckExact(key)) return spec.size;
  Py_ssize_t len = 0;
  const char* text = PyUnicode_AsUTF8AndSize(key, &len);
  if (text == nullptr) {
    PyErr_Clear();
    return spec.size;
  }
  const std::string_view given(text, static_cast<std::size_t>(len));
  std::size_t found = spec.size, k = 0;
  std::apply([&](const auto&... f) { ((found == spec.size && names_field(given, f.key) ? found = k : 0, ++k), ...); },
             spec.fields);
  return found;
}

}  // namespace detail

// The record of a configuration that is a plain dict of number fields, each
// named once (in either spelling) with a plain value: read straight from the
// dict into `out`, as the JSON road reads it. False, with no record, for
// anything else, which takes the JSON road, with its messages and its order
// of errors.
template <class R>
bool plain_config(PyObject* o, std::optional<R>& out) {
  constexpr auto spec = config::spec_of<R>();
  if (o == nullptr || !PyDict_CheckExact(o) || PyDict_Size(o) > static_cast<Py_ssize_t>(spec.size)) return false;
  R& rec = out.emplace();
  std::uint64_t named = 0;
  Py_ssize_t pos = 0;
  PyObject *key = nullptr, *value = nullptr;
  while (PyDict_Next(o, &pos, &key, &value)) {
    const std::size_t field = detail::field_named<R>(key);
    bool read = false;
    if (field != spec.size && (named >> field & 1) == 0) {
      std::size_t k = 0;
      std::apply([&](const auto&... f) {
        ((k++ != field ? void() : [&] {
           using T = typename std::decay_t<decltype(f)>::Type;
           if (auto x = detail::plain_number<T>(value)) {
             rec.*(f.member) = *x;
             read = true;
           }
         }()),
         ...);
      }, spec.fields);
    }
    if (!read) {
      out.reset();
      return false;
    }
    named |= std::uint64_t{1} << field;
  }
  return true;
}

// The first `arrays` arguments as series, in `out`.
Result<void> take_arrays(const Args& a, std::size_t arrays, CallArrays& out);

template <class R>
Result<void> fill_inputs(const Args& a, std::size_t arrays, std::initializer_list<std::string_view> zero_keys,
                         IndicatorInputs<R>& in) {
  constexpr bool has_config = !std::is_same_v<R, NoConfig>;
  if constexpr (has_config) {
    static_assert(config::spec_of<R>().size <= 64);
    if (plain_config<R>(a.opt(arrays), in.config)) {
      VM_CHECK(take_arrays(a, arrays, in.arrays));
      return check_arrays(a, in.arrays);
    }
  }
  VM_TRY(given, intake_arrays(a, arrays, has_config));
  VM_CHECK(check_arrays(a, given.arrays));
  in.arrays = std::move(given.arrays);
  if constexpr (has_config) {
    if (given.config) given.config = json::camelize_keys(std::move(*given.config));
    VM_CHECK(zero_check(given.config, zero_keys));
    VM_TRY(rec, parse_config<R>(given.config));
    if (rec) VM_CHECK(zero_check_record(*rec, zero_keys));
    in.config = std::move(rec);
  }
  return {};
}

// One result, made where the caller keeps it and returned by every path, that
// fill(In&) writes into: the inputs are written where the body reads them,
// since a copy of what was just written piece by piece is read back before
// the processor can forward it.
template <class In, class Fill>
Result<In> made_in_place(Fill&& fill) {
  Result<In> out(std::in_place);
  if (Result<void> filled = fill(*out); !filled) out = std::unexpected(std::move(filled.error()));
  return out;
}

template <class R = NoConfig>
Result<IndicatorInputs<R>> indicator_inputs(const Args& a, std::size_t arrays,
                                            std::initializer_list<std::string_view> zero_keys = {}) {
  return made_in_place<IndicatorInputs<R>>(
      [&](IndicatorInputs<R>& in) { return fill_inputs<R>(a, arrays, zero_keys, in); });
}

// A field of the record as given: absent without a record.
template <class R, class T>
std::optional<T> given(const std::optional<R>& rec, std::optional<T> R::* field) {
  return rec ? (*rec).*field : std::nullopt;
}

// ---- scalar parameters ----

// An optional scalar parameter: a number, an unsigned 32-bit integer or a
// text; no value when it is left out or None.
template <class T>
Result<std::optional<T>> extract_optional(PyObject* o, std::string_view parameter) {
  if constexpr (std::is_same_v<T, double>) {
    return extract_optional_number(o, parameter);
  } else if constexpr (std::is_same_v<T, std::uint32_t>) {
    return extract_optional_u32(o, parameter);
  } else {
    static_assert(std::is_same_v<T, std::string>);
    if (o == nullptr || o == Py_None) return std::optional<std::string>{};
    VM_TRY(s, extract_string(o, parameter));
    return std::optional<std::string>(std::move(s));
  }
}

template <class... S>
struct ScalarInputs {
  // Not defaulted: a value-initialised one would zero the arrays' storage.
  ScalarInputs() {}
  CallArrays arrays;
  std::tuple<std::optional<S>...> scalars;
  std::span<const double> operator[](std::size_t i) const { return arrays[i].view(); }
  template <class F>
  decltype(auto) compute(F&& f) const {
    const WithoutLock unlocked(values_held(arrays));
    return f();
  }
};

// Functions whose tuning values are scalar parameters: the first `arrays`
// parameters as series, then the scalars right after them in order, then the
// array checks. `const auto& [period] = in.scalars;` names them.
template <class... S>
Result<ScalarInputs<S...>> scalar_inputs(const Args& a, std::size_t arrays) {
  return made_in_place<ScalarInputs<S...>>([&](ScalarInputs<S...>& in) -> Result<void> {
    VM_CHECK(take_arrays(a, arrays, in.arrays));
    std::optional<Error> err;
    std::size_t i = arrays;
    std::apply([&](auto&... s) {
      ((err ? void() : [&] {
         auto r = extract_optional<typename std::decay_t<decltype(s)>::value_type>(a.raw(i), a.name(i));
         if (!r) err = std::move(r.error());
         else s = std::move(*r);
         ++i;
       }()),
       ...);
    }, in.scalars);
    if (err) return std::unexpected(std::move(*err));
    return check_arrays(a, in.arrays);
  });
}

// "<name> must be greater than zero" when the value given is 0.
Result<void> require_nonzero(std::optional<std::uint32_t> v, std::string_view name);

// ---- result writers ----

PyResult series(std::vector<double> v);

template <class T>
PyResult lift_series(indicators::Result<T> r) {
  if (!r) return std::unexpected(indicator_error_to_py(r.error()));
  return series(std::move(*r));
}

namespace detail {
// An infinity reaches Python as NaN, as the JSON road writes non-finite
// elements.
inline PyResult field_to_py(std::vector<double> v) {
  for (double& x : v)
    if (std::isinf(x)) x = std::numeric_limits<double>::quiet_NaN();
  return f64_array(std::move(v));
}
inline PyResult field_to_py(double v) { return float_or_none(v); }
inline PyResult field_to_py(const std::string& s) { return py_string(s); }
inline PyResult field_to_py(std::vector<std::uint32_t> v) { return u32_array(std::move(v)); }
PyResult field_to_py(const std::vector<std::string>& v);  // a list of str
// Signed codes (a trend side, a direction) travel as float64, as numbers do.
inline PyResult field_to_py(const std::vector<std::int32_t>& v) { return f64_array(std::vector<double>(v.begin(), v.end())); }
}  // namespace detail

// A result record as a dict, keys in byte order (the record's fields() list).
// The record is taken over, so its series become the arrays without a copy.
template <class R>
PyResult result_to_py(R r) {
  std::array<Ref, kFieldNames<R>.size()> values{};
  std::optional<Error> err;
  std::size_t i = 0;
  std::apply([&](const auto&... f) {
    ((err ? void() : [&] {
        auto v = detail::field_to_py(std::move(r.*(f.member)));
        if (!v) err = std::move(v.error());
        else values[i] = std::move(*v);
      }(),
      ++i),
     ...);
  }, R::fields());
  if (err) return std::unexpected(std::move(*err));
  return record_dict<R>(values);
}

template <class R>
PyResult lift_record(indicators::Result<R> r) {
  if (!r) return std::unexpected(indicator_error_to_py(r.error()));
  return result_to_py(std::move(*r));
}

}  // namespace velmoric::py
