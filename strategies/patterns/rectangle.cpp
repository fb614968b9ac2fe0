/*
 * Runs the rectangle detector over the pattern bars and reads its series as signals, listed as
 * rectangle_breakout. All six settings are dereferenced and passed as plain values.
 */
#include "strategies/patterns/rectangle.hpp"

#include "indicators/patterns/pivot_windows.hpp"
#include "strategies/patterns/pattern_frame.hpp"
#include "strategies/registry/strategy_support.hpp"

namespace velmoric::strategies::patterns::rectangle {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<RectangleConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const PatternBars b = pattern_bars(input);
  // The floor is lookback plus trendBars plus 5, summed in 64 bits. The defaults give 120 + 30 + 5
  // = 155 bars, and the tuning maxima give 240 + 50 + 5 = 295.
  if (auto end = short_input(b, std::uint64_t{*c->lookback} + *c->trend_bars + 5)) return std::move(*end);
  return signals_of(indicators::patterns::rectangle(b.opens.size(), b.highs, b.lows, b.closes, *c->min_points,
                                                    *c->slope_tolerance, *c->min_spread, *c->lookback,
                                                    *c->trend_bars, *c->min_trend));
}

namespace {
// Each entry gives a key's min, max and step for tuning; for example, lookback moves from 60 to
// 240 in steps of 20.
constexpr std::string_view kBounds = R"([
	{"param_name": "minPoints", "min": 2, "max": 6, "step": 1},
	{"param_name": "slopeTolerance", "min": 0.0, "max": 0.005, "step": 0.0001},
	{"param_name": "minSpread", "min": 0.0, "max": 0.05, "step": 0.005},
	{"param_name": "lookback", "min": 60, "max": 240, "step": 20},
	{"param_name": "trendBars", "min": 10, "max": 50, "step": 5},
	{"param_name": "minTrend", "min": 0.01, "max": 0.1, "step": 0.01}
])";
constexpr StrategyInfo kInfo{
    "rectangle_breakout", "Rectangle Breakout Strategy", "patterns", timeframes::kIntraday,
    "Detects rectangle continuation patterns and generates breakout/breakdown signals",
    kBounds};
const Registrar kRegistrar{registration<RectangleConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::patterns::rectangle
