/*
 * Runs the break-of-structure strategy. It reads the config, takes the pattern bars and passes
 * highs, lows and closes with the settings to the break-of-structure detector. signals_of converts
 * the result into signals. No range or length check is made here before the detector runs. The
 * namespace-scope Registrar links run, BreakOfStructureConfig, the info and the bounds.
 */
#include "strategies/patterns/break_of_structure.hpp"

#include "indicators/patterns/break_of_structure.hpp"
#include "strategies/patterns/pattern_frame.hpp"
#include "strategies/registry/strategy_support.hpp"

namespace velmoric::strategies::patterns::break_of_structure {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<BreakOfStructureConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const PatternBars b = pattern_bars(input);
  // The three settings go to the detector as the optional members themselves, not dereferenced.
  // The mode string, whose spec lists "horizontal", "trendline" and "either", reaches the detector
  // unchecked.
  return signals_of(indicators::patterns::break_of_structure(b.highs, b.lows, b.closes, c->lookaround, c->mode,
                                                             c->trendline_points));
}

namespace {
// Only the two numeric settings have search bounds; mode is left out.
constexpr std::string_view kBounds = R"([
	{"param_name": "lookaround", "min": 1.0, "max": 10.0, "step": 1.0},
	{"param_name": "trendlinePoints", "min": 2.0, "max": 10.0, "step": 1.0}
])";
constexpr StrategyInfo kInfo{
    "break_of_structure", "Break of Structure Strategy", "patterns", timeframes::kIntraday,
    "Structural BOS/CHoCH: close crosses last swing high/low (horizontal) or trendline through last N "
    "swings; session alignment is caller-side",
    kBounds};
const Registrar kRegistrar{registration<BreakOfStructureConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::patterns::break_of_structure
