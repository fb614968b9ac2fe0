/*
 * Runs the power of three detector on the highs, lows and closes and reads its series as signals,
 * listed as power_of_three. It calls no short_input, so series lengths and input size are left to
 * the detector.
 */
#include "strategies/patterns/power_of_three.hpp"

#include "indicators/patterns/phases.hpp"
#include "strategies/patterns/pattern_frame.hpp"
#include "strategies/registry/strategy_support.hpp"

namespace velmoric::strategies::patterns::power_of_three {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<PowerOfThreeConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const PatternBars b = pattern_bars(input);
  // The opens are not used, and all four settings go in still wrapped as optionals.
  return signals_of(indicators::patterns::power_of_three(b.highs, b.lows, b.closes, c->accumulation_period,
                                                         c->accumulation_threshold, c->manipulation_threshold,
                                                         c->manipulation_bars));
}

namespace {
// manipulationBars has no entry among these ranges.
constexpr std::string_view kBounds = R"([
	{"param_name": "accumulationPeriod", "min": 10.0, "max": 60.0, "step": 5.0},
	{"param_name": "accumulationThreshold", "min": 0.005, "max": 0.05, "step": 0.005},
	{"param_name": "manipulationThreshold", "min": 0.001, "max": 0.02, "step": 0.001}
])";
// The description leaves session alignment to the caller; nothing here looks at bar times.
constexpr StrategyInfo kInfo{
    "power_of_three", "Power of Three (AMD) Strategy", "patterns", timeframes::kIntraday,
    "Structural Power of Three (AMD): accumulation, manipulation trap that reclaims, then distribution; "
    "session alignment is caller-side",
    kBounds};
const Registrar kRegistrar{registration<PowerOfThreeConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::patterns::power_of_three
