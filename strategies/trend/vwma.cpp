/*
 * Signals where the close crosses its volume-weighted moving average. The period is checked only
 * when given, and at least period closes are required. The average gets its volumes from
 * or_closes. line_crossings then compares the closes against that average.
 */
#include "strategies/trend/vwma.hpp"

#include "indicators/trend/averages.hpp"
#include "strategies/trend/common.hpp"
#include "strategies/utils/level_signals.hpp"

namespace velmoric::strategies::trend::vwma {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_trend_config<VwmaConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t period = *c->values.period;
  if (auto ok = validate_given(c->given, {{outside(period, 2, 200), "VWMA period must be between 2 and 200"}}); !ok)
    return std::unexpected(std::move(ok.error()));

  const auto& closes = input.closes;
  if (auto ok = require_bars(closes.size(), period, "Insufficient data for VWMA strategy"); !ok)
    return std::unexpected(std::move(ok.error()));
  // The average makes the length and finiteness checks of both series.
  auto line = indicators::trend::vwma(closes, or_closes(input.volumes, input), period);
  if (!line) return std::unexpected(StrategyError(line.error()));
  // One average serves as both the buy and the sell line, so a cross upward buys and a cross
  // downward sells. With the default of 20, signals start at bar 20.
  return signals::line_crossings(closes, *line, *line, closes.size(), period);
}

namespace {
constexpr std::string_view kBounds = R"([
	{"param_name": "period", "min": 10.0, "max": 50.0, "step": 1.0}
])";
constexpr StrategyInfo kInfo{
    "vwma", "VWMA Trend", "trend", timeframes::kIntraday,
    "Generates buy signals when price crosses above VWMA and sell signals when price crosses below VWMA", kBounds};
const Registrar kRegistrar{registration<VwmaConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::trend::vwma
