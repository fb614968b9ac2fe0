/*
 * Runs the diamond detector over the pattern bars and turns its bottom and top marks into buy and
 * sell signals, listed under the id diamond_reversal. The config is read first, then short_input
 * checks the series lengths and the bar count, and only then does the detector run.
 */
#include "strategies/patterns/diamond.hpp"

#include "indicators/patterns/curved.hpp"
#include "strategies/patterns/pattern_frame.hpp"
#include "strategies/registry/strategy_support.hpp"

namespace velmoric::strategies::patterns::diamond {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<DiamondConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const PatternBars b = pattern_bars(input);
  // The floor is lookback plus 10 bars, widened to 64 bits so the sum cannot wrap; with the
  // default lookback of 150, an input of equal series under 160 bars gives all zeros.
  if (auto end = short_input(b, std::uint64_t{*c->lookback} + 10)) return std::move(*end);
  auto marks = indicators::patterns::diamond(b.opens.size(), b.highs, b.lows, b.closes, *c->min_points,
                                             *c->tolerance, *c->breakout_threshold, *c->lookback);
  if (!marks) return std::unexpected(StrategyError(std::move(marks.error())));
  return signals_of(std::move(marks->bottoms), std::move(marks->tops));
}

namespace {
constexpr std::string_view kBounds = R"([
	{"param_name": "minPoints", "min": 1, "max": 4, "step": 1},
	{"param_name": "tolerance", "min": 0.0, "max": 0.005, "step": 0.0001},
	{"param_name": "breakoutThreshold", "min": 0.0, "max": 0.02, "step": 0.001},
	{"param_name": "lookback", "min": 60, "max": 240, "step": 20}
])";
constexpr StrategyInfo kInfo{
    "diamond_reversal", "Diamond Reversal Strategy", "patterns", timeframes::kIntraday,
    "Detects diamond top and diamond bottom reversal patterns",
    kBounds};
const Registrar kRegistrar{registration<DiamondConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::patterns::diamond
