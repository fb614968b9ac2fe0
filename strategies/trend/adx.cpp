/*
 * Reads the ADX configuration and checks the period only when a configuration was given. It then
 * builds the high, low and close series, requires three periods of bars, and runs the ADX
 * indicator once. From the warm-up on, each bar takes its value from adx_rise_direction at the
 * threshold. Where that gives 0, a fall of the ADX line below the threshold becomes a sell. The
 * strategy is registered with its published bounds through a file-level Registrar.
 */
#include "strategies/trend/adx.hpp"

#include "indicators/trend/direction.hpp"
#include "strategies/trend/common.hpp"
#include "strategies/trend/levels.hpp"

namespace velmoric::strategies::trend::adx {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_trend_config<ADXConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  // Dereferencing is sound because read_trend_config fills every absent field with its default.
  const std::uint32_t period = *c->values.period;
  const double threshold = *c->values.trend_threshold;
  if (auto ok = validate_given(c->given, {{outside(period, 2, 100), "ADX period must be between 2 and 100"}}); !ok)
    return std::unexpected(std::move(ok.error()));

  const PriceBars b{or_closes(input.highs, input), or_closes(input.lows, input), input.closes};
  // A length mismatch among the three series is rejected here, before any bars are counted.
  if (b.highs.size() != b.closes.size() || b.lows.size() != b.closes.size())
    return std::unexpected(StrategyError::validation("Highs, lows, and closes arrays must have the same length"));
  // The product is formed in size_t, so a 32-bit period cannot overflow it. With period 14 the
  // warm-up is 42, which is both the minimum length and the first bar that can signal.
  const std::size_t n = b.closes.size(), warmup = 3 * std::size_t{period};
  if (auto ok = require_bars(n, warmup, "Insufficient data for ADX strategy"); !ok)
    return std::unexpected(std::move(ok.error()));
  auto r = indicators::trend::adx(b.highs, b.lows, b.closes, period);
  if (!r) return std::unexpected(StrategyError(r.error()));

  Signals out(n, 0);
  for (std::size_t i = warmup; i < n; ++i) {
    out[i] = adx_rise_direction(*r, i, threshold);
    // The fall below the threshold is tested only where no directional signal was set, so a rise
    // signal on the same bar wins.
    if (out[i] == 0 && signals::crossed_below(r->adx, i, threshold)) out[i] = -1;
  }
  return out;
}

namespace {
// These published ranges are narrower than the check in run, for example period 5 to 30 against 2
// to 100.
constexpr std::string_view kBounds = R"([
	{"param_name": "period", "min": 5.0, "max": 30.0, "step": 1.0},
	{"param_name": "trendThreshold", "min": 15.0, "max": 35.0, "step": 1.0}
])";
constexpr StrategyInfo kInfo{"adx", "ADX Trend", "trend", timeframes::kHourlyToDaily,
                             "Generates buy signals when ADX crosses above trend threshold in bullish trends (+DI > "
                             "-DI), sell signals in bearish trends (-DI > +DI) or ranging markets",
                             kBounds};
const Registrar kRegistrar{registration<ADXConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::trend::adx
