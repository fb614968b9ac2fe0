/*
 * Runs the double bottom and double top detectors on the same bars and merges them, with bottoms
 * as buys and tops as sells, listed as double_top_bottom_reversal. Both detectors get the config
 * fields still wrapped as optionals.
 */
#include "strategies/patterns/double_top_bottom.hpp"

#include "indicators/patterns/tops_bottoms.hpp"
#include "strategies/patterns/pattern_frame.hpp"
#include "strategies/registry/strategy_support.hpp"

namespace velmoric::strategies::patterns::double_top_bottom {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<DoubleTopBottomConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const PatternBars b = pattern_bars(input);
  // Needs twice minDistance bars, so 20 with the default of 10; a shorter input of equal series
  // gives all zeros.
  if (auto end = short_input(b, 2 * std::uint64_t{*c->min_distance})) return std::move(*end);
  namespace p = indicators::patterns;
  auto bottoms = p::double_bottom(b.opens.size(), b.highs, b.lows, b.closes, c->tolerance, c->min_distance,
                                  c->lookaround);
  // A bottom-pass error returns before the top pass runs, and an error from the top pass comes
  // back through signals_of. Where both detectors mark the same bar, the buy wins.
  if (!bottoms) return std::unexpected(StrategyError(std::move(bottoms.error())));
  return signals_of(std::move(bottoms), p::double_top(b.opens.size(), b.highs, b.lows, b.closes, c->tolerance,
                                                      c->min_distance, c->lookaround));
}

namespace {
constexpr std::string_view kBounds = R"([
	{"param_name": "minDistance", "min": 5, "max": 50, "step": 1},
	{"param_name": "tolerance", "min": 0.0, "max": 0.1, "step": 0.005},
	{"param_name": "lookaround", "min": 1, "max": 5, "step": 1}
])";
constexpr StrategyInfo kInfo{
    "double_top_bottom_reversal", "Double Top/Bottom Reversal Strategy", "patterns", timeframes::kIntraday,
    "Detects double top (bearish) and double bottom (bullish) reversal patterns",
    kBounds};
const Registrar kRegistrar{registration<DoubleTopBottomConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::patterns::double_top_bottom
