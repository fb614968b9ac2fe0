/*
 * Builds the J line from the stochastic oscillator and signals when it passes the oversold and
 * overbought levels. run validates the periods and that oversold is below overbought, and gathers
 * highs, lows and closes into one PriceBars. It requires the bar count before checking the three
 * lengths. It then derives J from %K and %D and hands it to the shared level helper.
 */
#include "strategies/trend/kdj.hpp"

#include <algorithm>

#include "indicators/momentum/stochastic.hpp"
#include "strategies/trend/common.hpp"
#include "strategies/trend/levels.hpp"
#include "strategies/utils/level_signals.hpp"

namespace velmoric::strategies::trend::kdj {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_trend_config<KdjConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t period = *c->values.period, period1 = *c->values.period1, period2 = *c->values.period2;
  const double overbought = *c->values.overbought, oversold = *c->values.oversold;
  if (auto ok = validate_given(c->given, {{outside(period, 5, 100), "KDJ period must be between 5 and 100"},
                                          {outside(period1, 2, 20), "KDJ period1 must be between 2 and 20"},
                                          {outside(period2, 2, 20), "KDJ period2 must be between 2 and 20"},
                                          {!(oversold < overbought), "KDJ oversold must be less than overbought"}});
      !ok)
    return std::unexpected(std::move(ok.error()));

  const PriceBars b{or_closes(input.highs, input), or_closes(input.lows, input), input.closes};
  // J can be read only after the look-back plus the %D length, 14 + 3 = 17 with the defaults, and
  // this is also the warmup the helper is given.
  const std::size_t warmup = std::size_t{period} + period1;
  if (auto ok = require_bars(b.closes.size(), warmup, "Insufficient data for KDJ strategy"); !ok)
    return std::unexpected(std::move(ok.error()));
  if (auto ok = require_same_lengths(b); !ok) return std::unexpected(std::move(ok.error()));

  auto lines = indicators::momentum::stochastic_oscillator(b.highs, b.lows, b.closes,
                                                           indicators::momentum::StochConfig{period, period1});
  auto& j = lines.k;
  // J is written over %K in place and cut to the shorter of the two lines, so each index has both
  // values.
  j.resize(std::min(lines.k.size(), lines.d.size()));
  // J = 3K - 2D: K 50 and D 40 give 70, while K 90 and D 60 give 150, so J is not bound to the
  // span of %K and %D.
  for (std::size_t i = 0; i < j.size(); ++i) j[i] = 3.0 * j[i] - 2.0 * lines.d[i];
  return signals::rising_buy_falling_sell(j, b.closes.size(), oversold, overbought, warmup);
}

namespace {
constexpr std::string_view kBounds = R"([
	{"param_name": "period", "min": 5.0, "max": 30.0, "step": 1.0},
	{"param_name": "period1", "min": 2.0, "max": 10.0, "step": 1.0},
	{"param_name": "period2", "min": 2.0, "max": 10.0, "step": 1.0},
	{"param_name": "overbought", "min": 70.0, "max": 90.0, "step": 1.0},
	{"param_name": "oversold", "min": 10.0, "max": 30.0, "step": 1.0}
])";
constexpr StrategyInfo kInfo{
    "kdj", "KDJ Trend", "trend", timeframes::kIntraday,
    "Generates buy signals when J crosses above oversold level and sell signals when J crosses below overbought level",
    kBounds};
const Registrar kRegistrar{registration<KdjConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::trend::kdj
