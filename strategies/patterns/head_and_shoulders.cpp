/*
 * Runs the head and shoulders detector and reads its single series as signals, buying above 0.5
 * and selling below -0.5, listed as head_and_shoulders_reversal. The detector gets only counts for
 * the opens and closes; the highs and lows are the only values it receives.
 */
#include "strategies/patterns/head_and_shoulders.hpp"

#include "indicators/patterns/tops_bottoms.hpp"
#include "strategies/patterns/pattern_frame.hpp"
#include "strategies/registry/strategy_support.hpp"

namespace velmoric::strategies::patterns::head_and_shoulders {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<HeadAndShouldersConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const PatternBars b = pattern_bars(input);
  // minDataLength sets the floor directly, 15 bars by default; a shorter input of equal series
  // gives all zeros.
  if (auto end = short_input(b, *c->min_data_length)) return std::move(*end);
  return signals_of(indicators::patterns::head_and_shoulders(b.opens.size(), b.highs, b.lows, b.closes.size(),
                                                             c->min_distance, c->tolerance, c->deviation));
}

namespace {
// The tuning ranges: one entry per config key, each with a min, max and step.
constexpr std::string_view kBounds = R"([
	{"param_name": "minDistance", "min": 3, "max": 20, "step": 1},
	{"param_name": "tolerance", "min": 0.0, "max": 0.1, "step": 0.005},
	{"param_name": "deviation", "min": 0.0, "max": 0.1, "step": 0.005},
	{"param_name": "minDataLength", "min": 10, "max": 50, "step": 5}
])";
constexpr StrategyInfo kInfo{
    "head_and_shoulders_reversal", "Head and Shoulders Reversal Strategy", "patterns", timeframes::kIntraday,
    "Detects head and shoulders (bearish) and inverse head and shoulders (bullish) patterns",
    kBounds};
const Registrar kRegistrar{registration<HeadAndShouldersConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::patterns::head_and_shoulders
