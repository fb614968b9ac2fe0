/*
 * Runs the flag and pennant detector over the pattern bars and maps its single series to signals,
 * buying above 0.5 and selling below -0.5, listed as flags_pennants_continuation.
 */
#include "strategies/patterns/flags_pennants.hpp"

#include "indicators/patterns/converging.hpp"
#include "strategies/patterns/pattern_frame.hpp"
#include "strategies/registry/strategy_support.hpp"

namespace velmoric::strategies::patterns::flags_pennants {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<FlagsPennantsConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const PatternBars b = pattern_bars(input);
  // additionalBuffer only lengthens this floor and never reaches the detector. The defaults give
  // 10 + 10 + 5 = 25 bars, summed in 64 bits so that large settings cannot wrap.
  const std::uint64_t fewest = std::uint64_t{*c->pole_length} + *c->consolidation_bars + *c->additional_buffer;
  if (auto end = short_input(b, fewest)) return std::move(*end);
  // A detector error comes back from signals_of wrapped as a StrategyError.
  return signals_of(indicators::patterns::flags_pennants(b.opens.size(), b.highs, b.lows, b.closes,
                                                         c->pole_length, c->consolidation_bars,
                                                         c->breakout_threshold));
}

namespace {
constexpr std::string_view kBounds = R"([
	{"param_name": "poleLength", "min": 5, "max": 50, "step": 5},
	{"param_name": "consolidationBars", "min": 5, "max": 50, "step": 5},
	{"param_name": "breakoutThreshold", "min": 0.0, "max": 0.1, "step": 0.005},
	{"param_name": "additionalBuffer", "min": 1, "max": 20, "step": 1}
])";
constexpr StrategyInfo kInfo{
    "flags_pennants_continuation", "Flags and Pennants Continuation Strategy", "patterns", timeframes::kIntraday,
    "Detects flag and pennant continuation patterns",
    kBounds};
const Registrar kRegistrar{registration<FlagsPennantsConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::patterns::flags_pennants
