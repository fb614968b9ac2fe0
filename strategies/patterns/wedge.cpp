/*
 * Finds rising and falling wedges in the input bars and returns them as strategy signals, but
 * first turns away inputs that are shorter than minDataLength. The constants below give the search
 * ranges and the description under which the strategy is registered.
 */
#include "strategies/patterns/wedge.hpp"

#include "indicators/patterns/converging.hpp"
#include "strategies/patterns/pattern_frame.hpp"
#include "strategies/registry/strategy_support.hpp"

namespace velmoric::strategies::patterns::wedge {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<WedgeConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const PatternBars b = pattern_bars(input);
  // When short_input yields a result for too few bars, that result is returned as it is.
  // minDataLength serves only this gate and is not passed to the indicator.
  if (auto end = short_input(b, *c->min_data_length)) return std::move(*end);
  return signals_of(indicators::patterns::wedges(b.opens.size(), b.highs, b.lows, b.closes, c->min_points,
                                                 c->slope_tolerance, c->lookback));
}

namespace {
constexpr std::string_view kBounds = R"([
	{"param_name": "minPoints", "min": 3, "max": 10, "step": 1},
	{"param_name": "slopeTolerance", "min": 0.0, "max": 0.01, "step": 0.0001},
	{"param_name": "minDataLength", "min": 15, "max": 50, "step": 5},
	{"param_name": "lookback", "min": 60, "max": 240, "step": 20}
])";
constexpr StrategyInfo kInfo{
    "wedge_breakout", "Wedge Breakout Strategy", "patterns", timeframes::kIntraday,
    "Detects wedge patterns and generates breakout signals opposite to wedge direction",
    kBounds};
const Registrar kRegistrar{registration<WedgeConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::patterns::wedge
