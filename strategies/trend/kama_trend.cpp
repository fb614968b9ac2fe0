/*
 * Signals crossings of the close over its Kaufman adaptive average, but only on bars whose
 * efficiency ratio reaches a threshold. run checks the period and threshold, requires period + 1
 * closes, and computes the KAMA line and the efficiency ratio over the same period. It then scans
 * from bar period + 1 and leaves every other bar 0.
 */
#include "strategies/trend/kama_trend.hpp"

#include <cmath>

#include "indicators/trend/averages.hpp"
#include "strategies/trend/common.hpp"
#include "strategies/utils/signals.hpp"

namespace velmoric::strategies::trend::kama_trend {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_trend_config<KamaTrendConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t period = *c->values.period;
  const double threshold = *c->values.er_threshold;
  if (auto ok = validate_given(c->given, {{outside(period, 2, 200), "KAMA period must be between 2 and 200"},
                                          {outside(threshold, 0.0, 1.0), "ER threshold must be between 0 and 1"}});
      !ok)
    return std::unexpected(std::move(ok.error()));

  const auto& closes = input.closes;
  if (auto ok = require_bars(closes.size(), std::size_t{period} + 1, "Insufficient data for KAMA Trend strategy"); !ok)
    return std::unexpected(std::move(ok.error()));
  auto line = indicators::trend::kama(closes, indicators::trend::KAMAConfig{period, {}, {}});
  if (!line) return std::unexpected(StrategyError(line.error()));
  const auto er = indicators::trend::kaufman_efficiency_ratio(closes, period);

  // A NaN ratio fails the gate's comparison, so an undefined bar is shut.
  Signals out(closes.size(), 0);
  // Bars up to the period stay 0; with period 10 the first bar tested is 11.
  for (std::size_t t = std::size_t{period} + 1; t < out.size(); ++t) {
    // The ratio must be at least the threshold, so a threshold of 0 lets every bar with a defined
    // ratio through.
    if (!(er[t] >= threshold)) continue;
    // A cross above is tested first; a cross below is checked only when that fails, so one bar
    // never gets both.
    if (signals::crossover(closes, *line, t)) out[t] = 1;
    else if (signals::crossunder(closes, *line, t)) out[t] = -1;
  }
  return out;
}

namespace {
constexpr std::string_view kBounds = R"([
	{"param_name": "period", "min": 2.0, "max": 50.0, "step": 1.0},
	{"param_name": "er_threshold", "min": 0.0, "max": 0.8, "step": 0.05}
])";
constexpr StrategyInfo kInfo{
    "kama_trend", "KAMA Trend", "trend", timeframes::kIntraday,
    "Generates buy signals when price crosses above the Kaufman adaptive moving average and sell signals on crosses "
    "below it, gated by the Kaufman efficiency ratio so signals only fire in trending regimes",
    kBounds};
const Registrar kRegistrar{registration<KamaTrendConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::trend::kama_trend
