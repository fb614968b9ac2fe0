// The trend indicator functions: moving averages, trend oscillators, stops,
// pivot levels and the market trend classifier.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "bindings/python/array_sink.hpp"
#include "bindings/python/body.hpp"
#include "bindings/python/convert.hpp"
#include "bindings/python/indicator_body.hpp"
#include "bindings/python/numpy_api.hpp"
#include "core/records.hpp"
#include "indicators/internal/primitives.hpp"
#include "indicators/market/trend_classifier.hpp"
#include "indicators/trend/averages.hpp"
#include "indicators/trend/direction.hpp"
#include "indicators/trend/ema_chains.hpp"
#include "indicators/trend/forecast_oscillator.hpp"
#include "indicators/trend/linreg.hpp"
#include "indicators/trend/pivots.hpp"
#include "indicators/trend/random_index.hpp"
#include "indicators/trend/trailing_stops.hpp"
#include "indicators/trend/typical_price.hpp"
#include "indicators/volatility/dispersion.hpp"

namespace velmoric::py {
namespace {

namespace ind = indicators;
namespace tr = indicators::trend;
using U = std::uint32_t;

using ADXIndicatorConfig = config::PeriodConfig<"ADXConfig", 14>;
using AroonIndicatorConfig = config::PeriodConfig<"AroonConfig", 25>;
using CCIConfig = config::PeriodConfig<"CCIConfig", 20>;

// These overloads let period_body take any window function: overload resolution on what the
// computation returns sends a plain Series to series() and a library Result to lift_series(),
// which turns its error into a Python error.
PyResult to_py(ind::Series s) { return series(std::move(s)); }
PyResult to_py(ind::Result<ind::Series> s) { return lift_series(std::move(s)); }

// A window the library computes unchecked, refused as the checked ones are.
template <ind::Series (*Fn)(ind::In, std::size_t)>
ind::Result<ind::Series> refusing(ind::In values, std::size_t period) {
  // The check runs first, so an input the checked windows would refuse gets the same error here,
  // and Fn is never reached.
  if (auto ok = tr::check_period_and_finite(values, period); !ok) return std::unexpected(ok.error());
  return Fn(values, period);
}

// `values, period`: the period's default when not given; `own_zero` refuses
// a zero period with the window family's text before the library sees it.
template <auto Fn, U Default, bool own_zero = false>
PyResult period_body(const Args& a) {
  // One array is read, plus one optional unsigned scalar, the period.
  VM_TRY(in, scalar_inputs<U>(a, 1));
  // With no period given, the template default is used; for example, rma given only values
  // computes with period 4.
  const U period = std::get<0>(in.scalars).value_or(Default);
  // if constexpr drops this check when own_zero is false, so a zero period then goes on to Fn
  // unchanged.
  if constexpr (own_zero) VM_CHECK(require_nonzero(period, a.name(1)));
  // The result type of Fn picks the to_py overload above.
  return to_py(in.compute([&] { return Fn(in[0], period); }));
}

// The pivot levels take three single numbers (high, low, close), not arrays; each one is extracted
// under its own argument name so a bad value is reported by name.
template <auto Fn>
PyResult pivot_body(const Args& a) {
  VM_TRY(high, extract_number(a.raw(0), a.name(0)));
  VM_TRY(low, extract_number(a.raw(1), a.name(1)));
  VM_TRY(close, extract_number(a.raw(2), a.name(2)));
  return result_to_py(Fn(high, low, close));
}

// `values, period` computed straight into the result array.
template <void (*Fn)(ind::In, std::size_t, std::span<double>), U Default>
PyResult period_into_body(const Args& a) {
  // Unlike period_body, a zero period is always refused here: Fn returns void and writes straight
  // into the output, so it has no way to report an error.
  VM_TRY(in, scalar_inputs<U>(a, 1));
  const U period = std::get<0>(in.scalars).value_or(Default);
  VM_CHECK(require_nonzero(period, a.name(1)));
  // The output array has one slot per input value and is filled in place by Fn.
  VM_TRY(out, fresh_array(in[0].size()));
  // Fn returns nothing, so there is no result of compute to inspect.
  in.compute([&] { Fn(in[0], period, out.data); });
  return std::move(out.array);
}

}  // namespace

// The template-ids are wrapped in parentheses because their commas would otherwise split the macro
// arguments; the number in each is the period used when the caller gives none.
VM_BIND(ema, (&period_into_body<&ind::internal::ema_into, 12>))
VM_BIND(sma, (&period_into_body<&ind::internal::sma_into, 2>))
VM_BIND(rma, (&period_body<&tr::rma, 4, true>))
VM_BIND(moving_max, (&period_body<&tr::moving_max, 4, true>))
VM_BIND(moving_min, (&period_body<&tr::moving_min, 4, true>))
VM_BIND(moving_sum, (&period_body<&ind::internal::moving_sum, 4, true>))
VM_BIND(rolling_moving_average, (&period_body<&refusing<&tr::rma>, 4>))
VM_BIND(smoothed_moving_average, (&period_body<&refusing<&ind::internal::smma>, 14>))
VM_BODY(wma) {
  // wma has no zero check of its own; the period defaults to 14 and any refusal comes back from
  // tr::wma as an error.
  VM_TRY(in, scalar_inputs<U>(a, 1));
  VM_TRY(out, fresh_array(in[0].size()));
  // On error the freshly made array is dropped and only the converted error is returned.
  if (auto ok = in.compute([&] { return tr::wma(in[0], std::get<0>(in.scalars).value_or(14), out.data); }); !ok)
    return std::unexpected(indicator_error_to_py(ok.error()));
  return std::move(out.array);
}
// Same defaulting as the other period bindings, with 10 as the default and the finite and period
// check added by refusing.
VM_BIND(kaufman_efficiency_ratio, (&period_body<&refusing<&tr::kaufman_efficiency_ratio>, 10>))
VM_BIND(dema, (&period_body<&tr::dema, 12>))
VM_BIND(tema, (&period_body<&tr::tema, 2>))
VM_BIND(trix, (&period_body<&tr::trix, 4>))
VM_BIND(tma, (&period_body<&tr::tma, 4>))

VM_BODY(hma) {
  // The optional period is passed through as is, with no default applied here.
  VM_TRY(in, scalar_inputs<U>(a, 1));
  return lift_series(tr::hma(in[0], std::get<0>(in.scalars)));
}

VM_BODY(vwma) {
  // Two equally read arrays, then one optional period, which is passed through undefaulted.
  VM_TRY(in, scalar_inputs<U>(a, 2));
  return lift_series(tr::vwma(in[0], in[1], std::get<0>(in.scalars)));
}

VM_BODY(absolute_price_oscillator) {
  // The extra parentheses keep the two-type template list a single macro argument; fast and slow
  // reach the library as optionals.
  VM_TRY(in, (scalar_inputs<U, U>(a, 1)));
  const auto& [fast, slow] = in.scalars;
  return lift_series(tr::absolute_price_oscillator(in[0], fast, slow));
}

// Emptiness is the library's to report, in its own words.
VM_BODY(chande_forecast_oscillator) {
  // The false flag goes with leaving an empty input for the library to refuse.
  VM_TRY(in, intake_arrays(a, 1, false));
  return lift_series(tr::chande_forecast_oscillator(in.arrays[0]));
}

VM_BODY(mass_index) {
  // Two arrays; the two periods default to 9 and 25 when not given.
  VM_TRY(in, (scalar_inputs<U, U>(a, 2)));
  const auto& [ema_period, mi_period] = in.scalars;
  return lift_series(tr::mass_index(in[0], in[1], ema_period.value_or(9), mi_period.value_or(25)));
}

// Any series is accepted, the empty one included.
VM_BODY(since) {
  VM_TRY(in, intake_arrays(a, 1, false));
  // since returns a plain Series, so there is no error to lift.
  return series(tr::since(in.arrays[0]));
}

VM_BODY(alma) {
  VM_TRY(in, indicator_inputs<tr::ALMAConfig>(a, 1));
  return lift_series(tr::alma(in[0], in.config));
}

VM_BODY(kama) {
  VM_TRY(in, indicator_inputs<tr::KAMAConfig>(a, 1));
  // kama fills the output array during compute; its returned status decides whether that array or
  // an error is handed back.
  VM_TRY(out, fresh_array(in[0].size()));
  if (auto ok = in.compute([&] { return tr::kama(in[0], in.config, out.data); }); !ok)
    return std::unexpected(indicator_error_to_py(ok.error()));
  return std::move(out.array);
}

VM_BODY(linreg) {
  VM_TRY(in, indicator_inputs<tr::LinRegConfig>(a, 1));
  // Same shape as kama: compute into a fresh array, then return either the array or the converted
  // error.
  VM_TRY(out, fresh_array(in[0].size()));
  if (auto ok = in.compute([&] { return tr::linreg(in[0], in.config, out.data); }); !ok)
    return std::unexpected(indicator_error_to_py(ok.error()));
  return std::move(out.array);
}

VM_BODY(adx) {
  // The period is pulled out of the config with given(); adx_into writes into the sink, and
  // lift_into builds the returned record from it or converts the error.
  VM_TRY(in, indicator_inputs<ADXIndicatorConfig>(a, 3));
  ArraySink out(3);
  return lift_into<tr::ADXResult>(in.compute([&] {
    return tr::adx_into(in[0], in[1], in[2], given(in.config, &ADXIndicatorConfig::period), out.sink());
  }), out);
}

VM_BODY(aroon) {
  VM_TRY(in, indicator_inputs<AroonIndicatorConfig>(a, 2));
  // Same flow as adx over two arrays, with the sink built without a count.
  ArraySink out;
  return lift_into<tr::AroonResult>(
      in.compute([&] { return tr::aroon_into(in[0], in[1], given(in.config, &AroonIndicatorConfig::period), out.sink()); }),
      out);
}

VM_BODY(cci) {
  VM_TRY(in, indicator_inputs<CCIConfig>(a, 3));
  // Here the single output series is lifted from the sink with lift_series_into instead of a
  // record.
  ArraySink out;
  return lift_series_into(
      in.compute([&] { return tr::cci_into(in[0], in[1], in[2], given(in.config, &CCIConfig::period), out.sink(false)); }),
      out);
}

VM_BODY(balance_of_power) {
  // Four arrays and no scalars or config.
  VM_TRY(in, indicator_inputs(a, 4));
  return lift_series(tr::balance_of_power(in[0], in[1], in[2], in[3]));
}

VM_BODY(typical_price) {
  VM_TRY(in, indicator_inputs(a, 3));
  return lift_series(tr::typical_price(in[0], in[1], in[2]));
}

VM_BODY(vortex) {
  // Three arrays and one optional period passed undefaulted; the record result is lifted as a
  // whole.
  VM_TRY(in, scalar_inputs<U>(a, 3));
  return lift_record(tr::vortex(in[0], in[1], in[2], std::get<0>(in.scalars)));
}

VM_BODY(parabolic_sar) {
  // The config is passed to the library whole rather than picked apart here.
  VM_TRY(in, indicator_inputs<tr::PSARConfig>(a, 3));
  ArraySink out(2);
  return lift_into<tr::PSARResult>(
      in.compute([&] { return tr::parabolic_sar_into(in[0], in[1], in[2], in.config, out.sink()); }), out);
}

VM_BODY(super_trend) {
  // Period is an unsigned count and multiplier a double; both stay optional when given to the
  // library.
  VM_TRY(in, (scalar_inputs<U, double>(a, 3)));
  const auto& [period, multiplier] = in.scalars;
  return lift_record(tr::super_trend(in[0], in[1], in[2], period, multiplier));
}

// Each pivot variant shares pivot_body and differs only in the library function.
VM_BIND(pivot_points, &pivot_body<&tr::pivot_points>)
VM_BIND(fibonacci_pivot_points, &pivot_body<&tr::fibonacci_pivot_points>)
VM_BIND(camarilla_pivot_points, &pivot_body<&tr::camarilla_pivot_points>)

VM_BODY(random_index) {
  // Three optional periods, defaulting to 9, 3 and 3.
  VM_TRY(in, (scalar_inputs<U, U, U>(a, 3)));
  const auto& [r_period, k_period, d_period] = in.scalars;
  return result_to_py(
      tr::random_index(in[0], in[1], in[2], r_period.value_or(9), k_period.value_or(3), d_period.value_or(3)));
}

VM_BODY(classify_market_trend) {
  // The first argument is a list of bar records, not an array; the optional trailing count is read
  // before any bar is parsed.
  VM_TRY(values, extract_value_list(a.raw(0), a.name(0)));
  VM_TRY(trailing, extract_optional_u32(a.raw(1), a.name(1)));
  auto bars = records::parse_records<records::MarketDataBar>(std::move(values), a.name(0));
  // A record that does not parse as a bar becomes a ValueError carrying the parser's message.
  if (!bars) return std::unexpected(value_error_from_string(bars.error()));
  // An empty list is refused here, before the classifier sees it.
  if (bars->empty()) return std::unexpected(value_error_from_string(std::string(a.name(0)) + " must not be empty"));
  std::vector<double> closes;
  closes.reserve(bars->size());
  // Only each bar's close reaches the classifier; the bars' other fields are dropped.
  for (const auto& bar : *bars) closes.push_back(bar.close);
  return result_to_py(ind::market::classify_trend(closes, trailing));
}

}  // namespace velmoric::py
