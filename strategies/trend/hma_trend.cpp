/*
 * Computes a Hull average of the closes over the period and passes it to slope_signals with a zero
 * threshold and the period as the last argument. Only the period is configurable, and it is
 * range-checked when a configuration is given.
 */
#include "strategies/trend/hma_trend.hpp"

#include "indicators/trend/averages.hpp"
#include "strategies/trend/common.hpp"
#include "strategies/utils/level_signals.hpp"

namespace velmoric::strategies::trend::hma_trend {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_trend_config<HmaTrendConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t period = *c->values.period;
  if (auto ok = validate_given(c->given, {{outside(period, 2, 200), "HMA period must be between 2 and 200"}}); !ok)
    return std::unexpected(std::move(ok.error()));

  const auto& closes = input.closes;
  // One more close than the period is required, for example 21 closes for period 20. The sum is
  // formed in size_t.
  if (auto ok = require_bars(closes.size(), std::size_t{period} + 1, "Insufficient data for HMA Trend strategy"); !ok)
    return std::unexpected(std::move(ok.error()));
  auto hull = indicators::trend::hma(closes, period);
  if (!hull) return std::unexpected(StrategyError(hull.error()));
  // The output length comes from the closes, not from the Hull series.
  return signals::slope_signals(*hull, closes.size(), 0.0, period);
}

namespace {
// The published range of 10 to 50 is narrower than run's check of 2 to 200.
constexpr std::string_view kBounds = R"([
	{"param_name": "period", "min": 10.0, "max": 50.0, "step": 1.0}
])";
constexpr StrategyInfo kInfo{"hma_trend", "HMA Trend", "trend", timeframes::kIntraday,
                             "Generates buy signals when HMA is rising and sell signals when HMA is falling", kBounds};
const Registrar kRegistrar{registration<HmaTrendConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::trend::hma_trend
