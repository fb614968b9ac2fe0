// The volatility functions: bands and channels, ranges, dispersion,
// drawdowns, the TTM squeeze and the Revin ribbons.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bindings/python/array_sink.hpp"
#include "bindings/python/body.hpp"
#include "bindings/python/indicator_body.hpp"
#include "core/records.hpp"
#include "indicators/volatility/bands.hpp"
#include "indicators/volatility/dispersion.hpp"
#include "indicators/volatility/drawdown.hpp"
#include "indicators/volatility/projection_oscillator.hpp"
#include "indicators/volatility/revin_ribbons.hpp"
#include "indicators/volatility/revin_width_percentile.hpp"
#include "indicators/volatility/ttm_squeeze.hpp"

namespace velmoric::py {
namespace {

namespace v = indicators::volatility;
using indicators::Series;

// The bands argument, converted as the JSON road converts it, except that a
// one-dimensional float64 array member (what `bb` returns) is read in one
// pass instead of element by element. Such a member stands in the value as
// an empty array and is put in place after the reading.
struct BandsArgument {
  // The converted argument; any band taken as an array is left here as an empty array until
  // read_bands puts the real series in place.
  json::Value value;
  // Slot k is filled only when band k was read directly from a float64 array.
  std::array<std::optional<Series>, 3> arrays;  // upper, middle, lower
};

// The key order fixes the band index: upper 0, middle 1, lower 2, matching the arrays slots and
// the members in read_bands.
constexpr std::array<std::string_view, 3> kBandKeys{"upper", "middle", "lower"};

// NumPy before 2.4 lets the road read a one-element array as a single
// number, so those keep to the road. Non-finite elements become NaN, as the
// road makes them.
bool take_array(PyObject* member, std::optional<Series>& slot) {
  // Returning false means the member goes through the ordinary JSON conversion instead.
  if (!is_float64_array(member, 1)) return false;
  auto arr = extract_float_array(member, "");
  // A failed extraction is not an error here: it also falls back to the JSON conversion.
  if (!arr || arr->size() == 1) return false;
  Series s(arr->view().begin(), arr->view().end());
  // Infinities become NaN; NaN elements are kept as they are.
  for (double& x : s)
    if (std::isinf(x)) x = indicators::kNaN;
  slot = std::move(s);
  return true;
}

Result<BandsArgument> convert_bands(PyObject* o, std::string_view name) {
  // NumPy has to be set up before the float64 array check in take_array.
  ensure_numpy();
  BandsArgument out;
  // A band index past the three keys, from an unknown dict key or a list position of 3 or more,
  // always goes through the JSON conversion.
  auto member = [&](PyObject* item, std::size_t band) -> Result<json::Value> {
    if (band < kBandKeys.size() && take_array(item, out.arrays[band])) return json::Value(json::Array{});
    return py_to_json_value(item);
  };
  // Starts as success; the list loop stops at the first member that fails.
  Result<void> converted{};
  if (PyDict_Check(o)) {
    json::Object obj;
    converted = for_each_dict_entry(o, [&](std::string_view key, PyObject* item) -> Result<void> {
      // An unknown key gives find's end, so band becomes 3, which member treats as no band.
      const std::size_t band = static_cast<std::size_t>(std::ranges::find(kBandKeys, key) - kBandKeys.begin());
      VM_TRY(cv, member(item, band));
      obj.insert_or_assign(std::string(key), std::move(cv));
      return {};
    });
    out.value = json::Value(std::move(obj));
  } else if (PyList_Check(o) || PyTuple_Check(o)) {
    // Lists and tuples are both turned into a tuple, so one indexed loop serves both.
    Ref seq = Ref::steal(PySequence_Tuple(o));
    if (!seq) return std::unexpected(Error::fetch().with_note(name));
    json::Array arr;
    // List positions 0, 1 and 2 are taken as upper, middle and lower.
    for (Py_ssize_t i = 0; converted && i < PyTuple_Size(seq.get()); ++i) {
      auto cv = member(PyTuple_GetItem(seq.get(), i), static_cast<std::size_t>(i));
      if (!cv) converted = std::unexpected(std::move(cv.error()));
      else arr.push_back(std::move(*cv));
    }
    out.value = json::Value(std::move(arr));
  } else {
    auto cv = py_to_json_value(o);
    if (!cv) converted = std::unexpected(std::move(cv.error()));
    else out.value = std::move(*cv);
  }
  // Every conversion failure carries the argument's name as a note.
  if (!converted) return std::unexpected(std::move(converted.error()).with_note(name));
  return out;
}

Result<v::BBResult> read_bands(BandsArgument arg, std::string_view name) {
  // The placeholder empty arrays are parsed like any other value, then overwritten below.
  auto rec = records::parse_arg<records::BBResult>(std::move(arg.value), name);
  if (!rec) return std::unexpected(value_error_from_string(rec.error()));
  // Same order as kBandKeys, so index k refers to the same band in both arrays.
  Series* members[] = {&rec->upper, &rec->middle, &rec->lower};
  for (std::size_t k = 0; k < arg.arrays.size(); ++k)
    if (arg.arrays[k]) *members[k] = std::move(*arg.arrays[k]);
  return v::BBResult{std::move(rec->upper), std::move(rec->middle), std::move(rec->lower)};
}

// "breakout" as the JSON road gives it: a list of None, "up" and "down", or
// an array of NaN when no bar has a label.
PyResult breakout_labels(const std::vector<v::SqueezeBreakout>& labels) {
  // When every label is None, a NaN float array of the same length is returned; an empty label
  // list also takes this path and gives an empty array.
  if (std::ranges::all_of(labels, [](v::SqueezeBreakout b) { return b == v::SqueezeBreakout::None; }))
    return series(Series(labels.size(), indicators::kNaN));
  // The two strings are made once and shared by every slot that holds them.
  Ref up = Ref::steal(PyUnicode_FromString("up")), down = Ref::steal(PyUnicode_FromString("down"));
  Ref list = Ref::steal(PyList_New(static_cast<Py_ssize_t>(labels.size())));
  if (!up || !down || !list) return std::unexpected(Error::fetch());
  for (std::size_t i = 0; i < labels.size(); ++i) {
    PyObject* item = labels[i] == v::SqueezeBreakout::Up     ? up.get()
                     : labels[i] == v::SqueezeBreakout::Down ? down.get()
                                                             : Py_None;
    // PyList_SetItem takes over one reference, so each slot, Py_None included, gets its own
    // increment.
    Py_INCREF(item);
    PyList_SetItem(list.get(), static_cast<Py_ssize_t>(i), item);
  }
  return list;
}

PyResult squeeze_to_py(v::TtmSqueezeResult r) {
  // Both parts are converted before the dict is made; a failure in either is returned before any
  // dict exists.
  VM_TRY(breakout, breakout_labels(r.breakout));
  VM_TRY(in_squeeze, bool_array(std::move(r.in_squeeze)));
  Ref d = Ref::steal(PyDict_New());
  // PyDict_SetItemString adds its own references, so the local Refs still release theirs.
  if (!d || PyDict_SetItemString(d.get(), "breakout", breakout.get()) < 0 ||
      PyDict_SetItemString(d.get(), "in_squeeze", in_squeeze.get()) < 0)
    return std::unexpected(Error::fetch());
  return d;
}

}  // namespace

// ---- bands and channels ----

VM_BODY(ab) {
  // Three arrays, an optional unsigned period and an optional double multiplier.
  VM_TRY(in, (scalar_inputs<std::uint32_t, double>(a, 3)));
  const auto& [period, multiplier] = in.scalars;
  return lift_record(v::acceleration_bands(in[0], in[1], in[2], period, multiplier));
}
// The short and long names refer to the same body.
VM_ALIAS(acceleration_bands, ab)

VM_BODY(bb) {
  VM_TRY(in, indicator_inputs<v::BBConfig>(a, 1));
  // The sink feeds the record's three series and lift_into builds the result or converts the
  // error.
  ArraySink out(3);
  return lift_into<v::BBResult>(in.compute([&] { return v::bollinger_bands_into(in[0], in.config, out.sink()); }), out);
}
VM_ALIAS(bollinger_bands, bb)

VM_BODY(bbw) {
  // Errors arrive in this order: converting the bands, then reading the period, then parsing the
  // bands record.
  VM_TRY(bands, convert_bands(a.raw(0), a.name(0)));
  // The period may be left out; it is passed on as an optional.
  VM_TRY(period, extract_optional_u32(a.opt(1), a.name(1)));
  VM_TRY(record, read_bands(std::move(bands), a.name(0)));
  return lift_record(v::bollinger_bands_width(std::move(record), period));
}
VM_ALIAS(bollinger_bands_width, bbw)

VM_BODY(dc) {
  // One array and an optional period passed undefaulted.
  VM_TRY(in, scalar_inputs<std::uint32_t>(a, 1));
  return lift_record(v::donchian_channel(in[0], std::get<0>(in.scalars)));
}
VM_ALIAS(donchian_channel, dc)

VM_BODY(kc) {
  // Three arrays and an optional period, lifted as a record.
  VM_TRY(in, scalar_inputs<std::uint32_t>(a, 3));
  return lift_record(v::keltner_channel(in[0], in[1], in[2], std::get<0>(in.scalars)));
}
VM_ALIAS(keltner_channel, kc)

VM_BODY(ce) {
  VM_TRY(in, scalar_inputs<std::uint32_t>(a, 3));
  // Same inputs as kc, giving a record result.
  return lift_record(v::chandelier_exit(in[0], in[1], in[2], std::get<0>(in.scalars)));
}
VM_ALIAS(chandelier_exit, ce)

// ---- ranges ----

VM_BODY(tr) {
  // No config and no scalars; only the three arrays.
  VM_TRY(in, indicator_inputs(a, 3));
  ArraySink out(1);
  return lift_into<v::TrueRangeResult>(in.compute([&] { return v::true_range_into(in[0], in[1], in[2], out.sink()); }),
                                       out);
}
VM_ALIAS(true_range, tr)

VM_BODY(atr) {
  // The config goes whole to atr_into, which writes into the sink.
  VM_TRY(in, indicator_inputs<v::ATRConfig>(a, 3));
  ArraySink out(2);
  return lift_into<v::ATRResult>(in.compute([&] { return v::atr_into(in[0], in[1], in[2], in.config, out.sink()); }),
                                 out);
}
VM_ALIAS(average_true_range, atr)

VM_BODY(po) {
  // Period and smoothing are both optional counts passed undefaulted.
  VM_TRY(in, (scalar_inputs<std::uint32_t, std::uint32_t>(a, 3)));
  const auto& [period, smooth] = in.scalars;
  return lift_record(v::projection_oscillator(in[0], in[1], in[2], period, smooth));
}
VM_ALIAS(projection_oscillator, po)

// ---- dispersion ----

VM_BODY(annualized_volatility) {
  // The returns array is passed straight through with no length check here, and the plain Series
  // result needs no lifting.
  VM_TRY(returns, extract_float_array(a.raw(0), a.name(0)));
  VM_TRY(periods, extract_optional_u32(a.opt(1), a.name(1)));
  return series(v::annualized_volatility(returns, periods));
}

VM_BODY(dev) {
  // The config is handed to the library whole.
  VM_TRY(in, indicator_inputs<v::MeanAbsoluteDeviationConfig>(a, 1));
  return lift_series(v::dev(in[0], in.config));
}
VM_ALIAS(mean_absolute_deviation, dev)

VM_BODY(mstd) {
  VM_TRY(in, indicator_inputs<v::MSTDConfig>(a, 1));
  // The config goes to the library unchanged.
  return lift_series(v::moving_standard_deviation(in[0], in.config));
}
VM_ALIAS(moving_standard_deviation, mstd)

VM_BODY(variance) {
  // Same pattern: one array, config passed whole.
  VM_TRY(in, indicator_inputs<v::VarianceConfig>(a, 1));
  return lift_series(v::variance(in[0], in.config));
}
VM_ALIAS(rolling_variance, variance)

VM_BODY(z_score) {
  // Same pattern, with the z-score config.
  VM_TRY(in, indicator_inputs<v::ZScoreIndicatorConfig>(a, 1));
  return lift_series(v::z_score(in[0], in.config));
}

// ---- drawdowns ----

VM_BODY(max_drawdown) {
  VM_TRY(values, extract_float_array(a.raw(0), a.name(0)));
  // Unlike ulcer_index below, the period here is required, read from the raw argument instead of
  // an optional one.
  VM_TRY(period, extract_u32(a.raw(1), a.name(1)));
  return lift_series(v::max_drawdown(values, period));
}

VM_BODY(ulcer_index) {
  VM_TRY(values, extract_float_array(a.raw(0), a.name(0)));
  // The period may be left out and is passed on as an optional.
  VM_TRY(period, extract_optional_u32(a.opt(1), a.name(1)));
  return lift_series(v::ulcer_index(values, period));
}

// ---- squeeze and ribbons ----

VM_BODY(ttm_squeeze) {
  // Bollinger period, standard deviation multiplier and Keltner period, each optional.
  VM_TRY(in, (scalar_inputs<std::uint32_t, double, std::uint32_t>(a, 3)));
  const auto& [bb_period, bb_std_dev, kc_period] = in.scalars;
  // lift turns a library error into a Python error before the dict is built.
  VM_TRY(r, lift(v::ttm_squeeze(in[0], in[1], in[2], bb_period, bb_std_dev, kc_period)));
  return squeeze_to_py(std::move(r));
}

VM_BODY(revin_ribbons) {
  // Three arrays and the ribbons config, lifted as a record.
  VM_TRY(in, indicator_inputs<v::RevinRibbonsConfig>(a, 3));
  return lift_record(v::revin_ribbons(in[0], in[1], in[2], in.config));
}

VM_BODY(revin_width_percentile) {
  VM_TRY(in, indicator_inputs<v::RevinWidthPercentileConfig>(a, 3));
  // Same inputs as the ribbons, but returns one series.
  return lift_series(v::revin_width_percentile(in[0], in[1], in[2], in.config));
}
// The short alias points at the long-named body.
VM_ALIAS(rwp, revin_width_percentile)

}  // namespace velmoric::py
