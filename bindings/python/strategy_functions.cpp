// run_strategy: the unified OHLCV input read straight from the Python dict,
// accepting and refusing exactly what its JSON form would. Float64 arrays are
// viewed where they lie; only other inputs are converted into storage.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>

#include "bindings/python/body.hpp"
#include "bindings/python/convert.hpp"
#include "bindings/python/indicator_body.hpp"
#include "bindings/python/numpy_api.hpp"
#include "strategies/registry/runner.hpp"

namespace velmoric::py {
namespace {

constexpr std::array<std::string_view, 6> kSeriesKeys = {"closes", "opens", "highs", "lows", "volumes", "timestamps"};

// What one input value amounts to once read: a view of an array, or of the
// converted numbers held here.
struct SeriesValue {
  enum class Kind { Absent, NotArray, Numbers, NotNumbers } kind = Kind::Absent;
  FloatArray array;
  std::vector<double> owned;
  std::span<const double> view;
};

// Finite throughout: x * 0.0 is 0.0 exactly for finite x and NaN otherwise,
// so the scan runs in independent lanes with no branch per element.
bool all_finite(std::span<const double> v) {
  using Lanes = double __attribute__((vector_size(16)));
  constexpr std::size_t kBlock = 1024;
  const Lanes zero = {0.0, 0.0};
  for (std::size_t start = 0; start < v.size(); start += kBlock) {
    const std::size_t end = std::min(v.size(), start + kBlock);
    Lanes a = zero, b = zero, c = zero, d = zero;
    std::size_t i = start;
    for (; i + 8 <= end; i += 8) {
      Lanes x[4];
      std::memcpy(x, &v[i], sizeof x);
      a += x[0] * zero;
      b += x[1] * zero;
      c += x[2] * zero;
      d += x[3] * zero;
    }
    double rest = 0.0;
    for (; i < end; ++i) rest += v[i] * 0.0;
    const Lanes sum = (a + b) + (c + d);
    if (sum[0] + sum[1] + rest != 0.0) return false;
  }
  return true;
}

// One array element: a number, or false when it is anything else. A value
// that cannot be converted at all is the conversion's error.
Result<bool> read_element(PyObject* e, std::vector<double>& out) {
  if (PyFloat_CheckExact(e)) {
    double d = PyFloat_AsDouble(e);
    if (!std::isfinite(d)) return false;
    out.push_back(d);
    return true;
  }
  VM_TRY(v, py_to_json_value(e));
  if (!v.is_number()) return false;
  out.push_back(v.as_number().as_f64());
  return true;
}

void classify(const json::Value& v, SeriesValue& s) {
  if (v.is_null()) return;
  if (!v.is_array()) { s.kind = SeriesValue::Kind::NotArray; return; }
  s.kind = SeriesValue::Kind::Numbers;
  s.owned.reserve(v.as_array().size());
  for (const auto& e : v.as_array()) {
    if (!e.is_number()) { s.kind = SeriesValue::Kind::NotNumbers; s.owned.clear(); return; }
    s.owned.push_back(e.as_number().as_f64());
  }
}

Result<void> read_series(PyObject* o, std::string_view key, SeriesValue& s) {
  s = SeriesValue{};
  if (o == Py_None) return {};
  if (is_float64_array(o, 1)) {
    VM_TRY(arr, extract_float_array(o, key));
    s.array = std::move(arr);
    s.view = s.array.view();
    s.kind = all_finite(s.view) ? SeriesValue::Kind::Numbers : SeriesValue::Kind::NotNumbers;
    return {};
  }
  if (PyList_Check(o) || PyTuple_Check(o)) {
    // Every element is converted, so a later unconvertible one still fails.
    bool numbers = true;
    VM_TRY(n, storage_length(o, sizeof(double)));
    s.owned.reserve(n);
    for (Py_ssize_t i = 0;; ++i) {
      // Converting an element may change the length.
      const Py_ssize_t now = PySequence_Size(o);
      if (now < 0) return std::unexpected(Error::fetch());
      if (i >= now) break;
      Ref e = Ref::steal(PySequence_GetItem(o, i));
      if (!e) return std::unexpected(Error::fetch());
      VM_TRY(ok, read_element(e.get(), s.owned));
      numbers &= ok;
    }
    s.kind = numbers ? SeriesValue::Kind::Numbers : SeriesValue::Kind::NotNumbers;
    if (!numbers) s.owned.clear();
  } else {
    VM_TRY(v, py_to_json_value(o));
    classify(v, s);
  }
  s.view = s.owned;
  return {};
}

using Found = std::array<SeriesValue, kSeriesKeys.size()>;

// The input's views point into `found`, which must outlive the run.
Result<strategies::StrategyInput> read_input(PyObject* o, Found& found) {
  if (!PyDict_Check(o)) {
    VM_CHECK(py_to_json_value(o));
    return std::unexpected(Error::value_error("input must be a dict"));
  }
  VM_CHECK(for_each_dict_entry(o, [&](std::string_view key, PyObject* value) -> Result<void> {
    for (std::size_t i = 0; i < kSeriesKeys.size(); ++i)
      if (kSeriesKeys[i] == key) return read_series(value, key, found[i]);
    VM_CHECK(py_to_json_value(value));
    return {};
  }));
  strategies::StrategyInput in;
  if (found[0].kind == SeriesValue::Kind::Absent || found[0].kind == SeriesValue::Kind::NotArray)
    return std::unexpected(Error::value_error("input.closes is required"));
  if (found[0].kind == SeriesValue::Kind::NotNumbers)
    return std::unexpected(Error::value_error("closes must be an array of numbers"));
  in.closes = found[0].view;
  std::optional<std::span<const double>>* optional_series[] = {&in.opens, &in.highs, &in.lows, &in.volumes,
                                                               &in.timestamps};
  for (std::size_t i = 1; i < kSeriesKeys.size(); ++i) {
    switch (found[i].kind) {
      case SeriesValue::Kind::Absent: break;
      case SeriesValue::Kind::Numbers: *optional_series[i - 1] = found[i].view; break;
      case SeriesValue::Kind::NotArray:
      case SeriesValue::Kind::NotNumbers:
        return std::unexpected(Error::value_error(std::string(kSeriesKeys[i]) + " must be an array of numbers"));
    }
  }
  return in;
}

// The configuration, with a `secondCloses` that is a float64 array of
// finite numbers taken out and read as a view: converted element by element
// it would read back as the same numbers, at a far higher cost. An empty
// list stands in its place, so the reader still sees the key where it was.
// Any other configuration takes the ordinary road.
struct ConfigIntake {
  std::optional<json::Value> config;
  std::optional<FloatArray> second_closes;
};

Result<ConfigIntake> read_config(PyObject* o, std::string_view parameter) {
  ConfigIntake out;
  Ref second_key;  // held: making the copy below can run Python code (a collection)
  if (o != nullptr && PyDict_CheckExact(o)) {
    PyObject *key = nullptr, *value = nullptr, *found_value = nullptr;
    Py_ssize_t pos = 0, matches = 0;
    bool plain = true;
    while (PyDict_Next(o, &pos, &key, &value)) {
      Py_ssize_t len = 0;
      const char* ks = PyUnicode_Check(key) ? PyUnicode_AsUTF8AndSize(key, &len) : nullptr;
      if (ks == nullptr) {
        PyErr_Clear();
        plain = false;
        break;
      }
      if (camel_key(std::string_view(ks, static_cast<std::size_t>(len))) == "secondCloses") {
        ++matches;
        second_key = Ref::borrow(key);
        found_value = value;
      }
    }
    // A one-element array would convert as a single number, not a list.
    if (plain && matches == 1 && PyArray_CheckExact(found_value) && is_float64_array(found_value, 1) &&
        PyArray_ISNOTSWAPPED(reinterpret_cast<PyArrayObject*>(found_value)) &&
        PyArray_SIZE(reinterpret_cast<PyArrayObject*>(found_value)) >= 2) {
      VM_TRY(arr, extract_float_array(found_value, parameter));
      if (all_finite(arr.view())) out.second_closes = std::move(arr);
    }
  }
  if (!out.second_closes) {
    VM_TRY(config, extract_json(o, parameter));
    out.config = std::move(config);
    return out;
  }
  Ref copy = Ref::steal(PyDict_Copy(o));
  Ref placeholder = Ref::steal(PyList_New(0));
  if (!copy || !placeholder || PyDict_SetItem(copy.get(), second_key.get(), placeholder.get()) < 0)
    return std::unexpected(Error::fetch());
  VM_TRY(config, extract_json(copy.get(), parameter));
  out.config = std::move(config);
  return out;
}

}  // namespace

VM_BODY(run_strategy) {
  ensure_numpy();
  VM_TRY(id, extract_string(a.raw(0), a.name(0)));
  VM_TRY(intake, read_config(a.opt(2), a.name(2)));
  Found found;
  VM_TRY(input, read_input(a.raw(1), found));
  if (intake.second_closes) input.second_closes = intake.second_closes->view();
  std::optional<json::Value> config = std::move(intake.config);
  if (config) *config = json::camelize_keys(std::move(*config));
  auto signals = strategies::run_strategy(id, input, std::move(config));
  if (!signals) return std::unexpected(Error::value_error(signals.error()));
  return i8_array(std::move(*signals));
}

}  // namespace velmoric::py
