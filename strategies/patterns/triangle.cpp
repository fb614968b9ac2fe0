/*
 * Runs the triangle detector over the pattern bars and reads its single series as signals, buying
 * above 0.5 and selling below -0.5, listed as triangle_breakout.
 */
#include "strategies/patterns/triangle.hpp"

#include "indicators/patterns/converging.hpp"
#include "strategies/patterns/pattern_frame.hpp"
#include "strategies/registry/strategy_support.hpp"

namespace velmoric::strategies::patterns::triangle {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<TriangleConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const PatternBars b = pattern_bars(input);
  // minDataLength sets the floor directly; an input of equal series shorter than it gives all
  // zeros.
  if (auto end = short_input(b, *c->min_data_length)) return std::move(*end);
  // The other three settings go to the detector still wrapped as optionals.
  return signals_of(indicators::patterns::triangles(b.opens.size(), b.highs, b.lows, b.closes, c->min_points,
                                                    c->slope_tolerance, c->angle_tolerance));
}

namespace {
// minDataLength is tuned between 15 and 50 in steps of 5.
constexpr std::string_view kBounds = R"([
	{"param_name": "minPoints", "min": 3, "max": 10, "step": 1},
	{"param_name": "slopeTolerance", "min": 0.0, "max": 0.1, "step": 0.005},
	{"param_name": "minDataLength", "min": 15, "max": 50, "step": 5},
	{"param_name": "angleTolerance", "min": 0.0001, "max": 0.01, "step": 0.0001}
])";
constexpr StrategyInfo kInfo{
    "triangle_breakout", "Triangle Breakout Strategy", "patterns", timeframes::kIntraday,
    "Detects triangle patterns and generates breakout signals",
    kBounds};
const Registrar kRegistrar{registration<TriangleConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::patterns::triangle
