// run_strategy: the unified OHLCV input read straight from the Python dict,
// accepting and refusing exactly what its JSON form would.
#include <array>
#include <cmath>
#include <optional>
#include <string_view>

#include "bindings/python/body.hpp"
#include "bindings/python/convert.hpp"
#include "strategies/registry/runner.hpp"

namespace velmoric::py {
namespace {

constexpr std::array<std::string_view, 6> kSeriesKeys = {"closes", "opens", "highs", "lows", "volumes", "timestamps"};

// What one input value amounts to once converted.
struct SeriesValue {
  enum class Kind { Absent, NotArray, Numbers, NotNumbers } kind = Kind::Absent;
  std::vector<double> values;
};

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

SeriesValue classify(const json::Value& v) {
  SeriesValue s;
  if (v.is_null()) return s;
  if (!v.is_array()) { s.kind = SeriesValue::Kind::NotArray; return s; }
  s.kind = SeriesValue::Kind::Numbers;
  s.values.reserve(v.as_array().size());
  for (const auto& e : v.as_array()) {
    if (!e.is_number()) { s.kind = SeriesValue::Kind::NotNumbers; s.values.clear(); return s; }
    s.values.push_back(e.as_number().as_f64());
  }
  return s;
}

Result<SeriesValue> read_series(PyObject* o, std::string_view key) {
  SeriesValue s;
  if (o == Py_None) return s;
  if (is_float64_array(o, 1)) {
    VM_TRY(arr, extract_float_array(o, key));
    s.kind = SeriesValue::Kind::Numbers;
    s.values.assign(arr.view().begin(), arr.view().end());
    for (double d : s.values)
      if (!std::isfinite(d)) { s.kind = SeriesValue::Kind::NotNumbers; break; }
    return s;
  }
  if (PyList_Check(o) || PyTuple_Check(o)) {
    // Every element is converted, so a later unconvertible one still fails.
    bool numbers = true;
    Py_ssize_t n = PySequence_Size(o);
    s.values.reserve(static_cast<std::size_t>(n > 0 ? n : 0));
    for (Py_ssize_t i = 0; i < PySequence_Size(o); ++i) {
      Ref e = Ref::steal(PySequence_GetItem(o, i));
      if (!e) return std::unexpected(Error::fetch());
      VM_TRY(ok, read_element(e.get(), s.values));
      numbers &= ok;
    }
    s.kind = numbers ? SeriesValue::Kind::Numbers : SeriesValue::Kind::NotNumbers;
    if (!numbers) s.values.clear();
    return s;
  }
  VM_TRY(v, py_to_json_value(o));
  return classify(v);
}

Result<strategies::StrategyInput> read_input(PyObject* o) {
  if (!PyDict_Check(o)) {
    VM_CHECK(py_to_json_value(o));
    return std::unexpected(Error::value_error("input must be a dict"));
  }
  std::array<SeriesValue, kSeriesKeys.size()> found;
  VM_CHECK(for_each_dict_entry(o, [&](std::string_view key, PyObject* value) -> Result<void> {
    for (std::size_t i = 0; i < kSeriesKeys.size(); ++i)
      if (kSeriesKeys[i] == key) {
        VM_TRY(s, read_series(value, key));
        found[i] = std::move(s);
        return {};
      }
    VM_CHECK(py_to_json_value(value));
    return {};
  }));
  strategies::StrategyInput in;
  if (found[0].kind == SeriesValue::Kind::Absent || found[0].kind == SeriesValue::Kind::NotArray)
    return std::unexpected(Error::value_error("input.closes is required"));
  if (found[0].kind == SeriesValue::Kind::NotNumbers)
    return std::unexpected(Error::value_error("closes must be an array of numbers"));
  in.closes = std::move(found[0].values);
  std::optional<std::vector<double>>* optional_series[] = {&in.opens, &in.highs, &in.lows, &in.volumes,
                                                           &in.timestamps};
  for (std::size_t i = 1; i < kSeriesKeys.size(); ++i) {
    switch (found[i].kind) {
      case SeriesValue::Kind::Absent: break;
      case SeriesValue::Kind::Numbers: *optional_series[i - 1] = std::move(found[i].values); break;
      case SeriesValue::Kind::NotArray:
      case SeriesValue::Kind::NotNumbers:
        return std::unexpected(Error::value_error(std::string(kSeriesKeys[i]) + " must be an array of numbers"));
    }
  }
  return in;
}

}  // namespace

VM_BODY(run_strategy) {
  ensure_numpy();
  VM_TRY(id, extract_string(a.raw(0), a.name(0)));
  VM_TRY(config, extract_json(a.opt(2), a.name(2)));
  VM_TRY(input, read_input(a.raw(1)));
  if (config) *config = json::camelize_keys(std::move(*config));
  auto signals = strategies::run_strategy(id, input, std::move(config));
  if (!signals) return std::unexpected(Error::value_error(signals.error()));
  return i8_array(std::move(*signals));
}

}  // namespace velmoric::py
