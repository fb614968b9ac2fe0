/*
 * Follows the direction of the regression line's change over slope_period bars, only on bars where
 * the ADX is above its threshold. run checks three periods, gathers the price bars and requires a
 * warm-up long enough for both the regression change and the ADX. It then computes both series and
 * sets a state on each bar from the warm-up on, rather than marking crossings.
 */
#include "strategies/trend/lin_reg_slope.hpp"

#include <algorithm>

#include "indicators/trend/direction.hpp"
#include "indicators/trend/linreg.hpp"
#include "strategies/trend/common.hpp"

namespace velmoric::strategies::trend::lin_reg_slope {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_trend_config<LinregSlopeConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t period = *c->values.period, slope_period = *c->values.slope_period,
                      period_adx = *c->values.period_adx;
  const double threshold = *c->values.adx_threshold;
  if (auto ok = validate_given(c->given, {{outside(period, 2, 100), "LinReg period must be between 2 and 100"},
                                          {outside(slope_period, 1, 50), "Slope period must be between 1 and 50"},
                                          {outside(period_adx, 2, 100), "ADX period must be between 2 and 100"}});
      !ok)
    return std::unexpected(std::move(ok.error()));

  const PriceBars b{or_closes(input.highs, input), or_closes(input.lows, input), input.closes};
  const std::size_t n = b.closes.size();
  // Every slope compared is the difference of two regression values.
  const std::size_t warmup = std::max(std::size_t{period} + slope_period, 3 * std::size_t{period_adx});
  if (auto ok = require_bars(n, warmup, "Insufficient data for Linear Regression Slope strategy"); !ok)
    return std::unexpected(std::move(ok.error()));
  auto line = indicators::trend::linreg(b.closes, indicators::trend::LinRegConfig{period, 0});
  if (!line) return std::unexpected(StrategyError(line.error()));
  // The indicator compares the lengths.
  auto r = indicators::trend::adx(b.highs, b.lows, b.closes, period_adx);
  if (!r) return std::unexpected(StrategyError(r.error()));

  const auto& lr = *line;
  Signals out(n, 0);
  for (std::size_t i = warmup; i < n; ++i) {
    // The test is strict and a NaN ADX fails it, so such bars stay 0.
    if (!(r->adx[i] > threshold)) continue;
    // Because i is at least period + slope_period, i - slope_period is never below period. A value
    // of 105 now and 100 ten bars back gives slope 5 and a buy; an unchanged value gives 0.
    const double slope = lr[i] - lr[i - slope_period];
    out[i] = slope > 0.0 ? 1 : slope < 0.0 ? -1 : 0;
  }
  return out;
}

namespace {
constexpr std::string_view kBounds = R"([
	{"param_name": "period", "min": 10.0, "max": 50.0, "step": 1.0},
	{"param_name": "slopePeriod", "min": 5.0, "max": 20.0, "step": 1.0},
	{"param_name": "periodAdx", "min": 5.0, "max": 30.0, "step": 1.0},
	{"param_name": "adxThreshold", "min": 15.0, "max": 35.0, "step": 1.0}
])";
constexpr StrategyInfo kInfo{"lin_reg_slope", "Linear Regression Slope Trend", "trend", timeframes::kHourlyToDaily,
                             "Generates signals based on slope direction with ADX confirmation for trending markets",
                             kBounds};
const Registrar kRegistrar{registration<LinregSlopeConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::trend::lin_reg_slope
