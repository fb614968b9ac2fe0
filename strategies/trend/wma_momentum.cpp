/*
 * Signals from the direction of a weighted moving average of the closes, using slope_signals with
 * a threshold of zero, from bar period on. The period is checked only when given. The closes must
 * be finite and number at least period + 1.
 */
#include "strategies/trend/wma_momentum.hpp"

#include "indicators/trend/averages.hpp"
#include "strategies/trend/common.hpp"
#include "strategies/utils/level_signals.hpp"

namespace velmoric::strategies::trend::wma_momentum {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_trend_config<WmaMomentumConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t period = *c->values.period;
  if (auto ok = validate_given(c->given, {{outside(period, 2, 100), "WMA period must be between 2 and 100"}}); !ok)
    return std::unexpected(std::move(ok.error()));

  // The first change read, at bar `period`, needs the line at period - 1.
  const auto& closes = input.closes;
  if (auto ok = require_bars(closes.size(), std::size_t{period} + 1, "Insufficient data for WMA Momentum strategy");
      !ok)
    return std::unexpected(std::move(ok.error()));
  if (auto ok = require_finite(closes); !ok) return std::unexpected(std::move(ok.error()));
  const auto line = indicators::trend::wma(closes, period);
  // A zero threshold leaves the sign of the change as the only test. With period 14 and 20 closes,
  // bars 14 to 19 can signal.
  return signals::slope_signals(line, closes.size(), 0.0, period);
}

namespace {
constexpr std::string_view kBounds = R"([
	{"param_name": "period", "min": 5.0, "max": 50.0, "step": 1.0}
])";
constexpr StrategyInfo kInfo{
    "wma_momentum", "WMA Momentum Trend", "trend", timeframes::kIntraday,
    "Generates buy signals when WMA is increasing and sell signals when WMA is decreasing", kBounds};
const Registrar kRegistrar{registration<WmaMomentumConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::trend::wma_momentum
