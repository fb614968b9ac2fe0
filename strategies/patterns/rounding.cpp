/*
 * Runs the rounding detector twice on the closes, once for bottoms and once for tops, and merges
 * the results with bottoms as buys, listed as rounding_reversal.
 */
#include "strategies/patterns/rounding.hpp"

#include "indicators/patterns/curved.hpp"
#include "strategies/patterns/pattern_frame.hpp"
#include "strategies/registry/strategy_support.hpp"

namespace velmoric::strategies::patterns::rounding {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<RoundingConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const PatternBars b = pattern_bars(input);
  // Needs lookback plus 2 bars, which is 122 with the default lookback of 120.
  if (auto end = short_input(b, std::uint64_t{*c->lookback} + 2)) return std::move(*end);
  const auto pass = [&](bool bottom) {
    // Only the closes go in as values; the opens, highs and lows enter as counts.
    return indicators::patterns::rounding(b.opens.size(), b.highs.size(), b.lows.size(), b.closes, bottom,
                                          *c->curvature_tolerance, *c->lookback);
  };
  auto bottoms = pass(true);
  // A bottom-pass error returns before the top pass runs; where both passes mark a bar, the buy
  // wins.
  if (!bottoms) return std::unexpected(StrategyError(std::move(bottoms.error())));
  return signals_of(std::move(bottoms), pass(false));
}

namespace {
constexpr std::string_view kBounds = R"([
	{"param_name": "curvatureTolerance", "min": 0.0, "max": 0.05, "step": 0.005},
	{"param_name": "lookback", "min": 40, "max": 200, "step": 20}
])";
constexpr StrategyInfo kInfo{
    "rounding_reversal", "Rounding Reversal Strategy", "patterns", timeframes::kIntraday,
    "Detects rounding bottom (saucer) and rounding top (dome) reversal patterns",
    kBounds};
const Registrar kRegistrar{registration<RoundingConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::patterns::rounding
