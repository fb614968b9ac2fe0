// The statistics and market-breadth indicator functions: pairs and windows of
// series in, one series out.
#include <cstdint>
#include <optional>

#include "bindings/python/body.hpp"
#include "bindings/python/indicator_body.hpp"
#include "indicators/market/breadth.hpp"
#include "indicators/momentum/percentiles.hpp"
#include "indicators/momentum/value_when.hpp"
#include "indicators/shared/cointegration.hpp"
#include "indicators/shared/correlation.hpp"
#include "indicators/shared/percent_rank.hpp"
#include "indicators/volatility/dispersion.hpp"

namespace velmoric::py {
namespace {

namespace m = indicators::momentum;
namespace s = indicators::shared;
using config::RecordName;

// One record shape under two record names, so both percentile functions read the same fields with
// the same defaults (period 14, percentage 50), while each config carries its own name.
template <RecordName Name>
struct PercentileConfig {
  std::optional<std::uint32_t> period;
  std::optional<double> percentage;
  static constexpr auto spec() {
    using R = PercentileConfig;
    return config::record<R>(Name.view(), "", config::field("period", &R::period, 14u),
                             config::field("percentage", &R::percentage, 50.0));
  }
};
using PercentileLinearInterpolationConfig = PercentileConfig<"PercentileLinearInterpolationConfig">;
using PercentileNearestRankConfig = PercentileConfig<"PercentileNearestRankConfig">;

// The record read for value_when: a single optional occurrence, whose spec gives 1u as its
// default.
struct ValueWhenConfig {
  std::optional<std::uint32_t> occurrence;
  static constexpr auto spec() {
    return config::record<ValueWhenConfig>("ValueWhenConfig", "",
                                           config::field("occurrence", &ValueWhenConfig::occurrence, 1u));
  }
};

// The shared body of both percentile bindings: one series comes in, and the config's period and
// percentage are passed to Fn one by one through given.
template <class R, auto Fn>
PyResult percentile(const Args& a) {
  VM_TRY(in, indicator_inputs<R>(a, 1));
  return lift_series(Fn(in[0], given(in.config, &R::period), given(in.config, &R::percentage)));
}

}  // namespace

// Takes two series in, and the whole config goes to the indicator rather than single fields picked
// out of it.
VM_BODY(cointegration) {
  VM_TRY(in, indicator_inputs<s::CointegrationIndicatorConfig>(a, 2));
  return lift_series(s::cointegration(in[0], in[1], in.config));
}

VM_BODY(correlation) {
  VM_TRY(in, indicator_inputs<s::CorrelationConfig>(a, 2));
  return lift_series(s::correlation(in[0], in[1], given(in.config, &s::CorrelationConfig::period)));
}
// pearson_correlation is bound to the same body as correlation.
VM_ALIAS(pearson_correlation, correlation)

VM_BODY(percent_rank) {
  VM_TRY(in, indicator_inputs<s::PercentRankIndicatorConfig>(a, 1));
  return lift_series(s::percent_rank(in[0], given(in.config, &s::PercentRankIndicatorConfig::period)));
}

// Each binding instantiates percentile with its own config type and indicator function.
VM_BIND(percentile_linear_interpolation,
        (&percentile<PercentileLinearInterpolationConfig, &m::percentile_linear_interpolation>))
VM_BIND(percentile_nearest_rank, (&percentile<PercentileNearestRankConfig, &m::percentile_nearest_rank>))

VM_BODY(value_when) {
  // Takes two series and an occurrence, and the result goes through series, as for
  // advance_decline_line, rather than through lift_series.
  VM_TRY(in, indicator_inputs<ValueWhenConfig>(a, 2));
  return series(m::value_when(in[0], in[1], given(in.config, &ValueWhenConfig::occurrence)));
}

VM_BODY(advance_decline_line) {
  // No config type is given, because the breadth functions take only their two series.
  VM_TRY(in, indicator_inputs(a, 2));
  return series(indicators::market::advance_decline_line(in[0], in[1]));
}

VM_BODY(mcclellan_oscillator) {
  VM_TRY(in, indicator_inputs(a, 2));
  return lift_series(indicators::market::mcclellan_oscillator(in[0], in[1]));
}

}  // namespace velmoric::py
