/*
 * Reads period and breakoutThreshold, with defaults for absent keys. It passes both to
 * vwap_band_signals with the breakout flag set, and that shared rule does the range checks and the
 * trading. The registrar ties the config type, kInfo and run together.
 */
#include "strategies/volume/vwap_breakout.hpp"

#include "strategies/registry/strategy_support.hpp"
#include "strategies/volume/shared.hpp"

namespace velmoric::strategies::volume::vwap_breakout {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<VwapBreakoutConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  // The threshold is not checked here; its out-of-range message travels inside the VwapBand so
  // that the shared rule can report it.
  return vwap_band_signals(input, *c->period, *c->breakout_threshold,
                           {"VWAP Breakout", "Breakout threshold must be between 0.001 and 0.1", true});
}

namespace {
// The optimiser searches the threshold from 0.005, inside the 0.001..0.1 range that the message
// allows.
constexpr std::string_view kBounds = R"([
	{"param_name": "period", "min": 5.0, "max": 50.0, "step": 1.0},
	{"param_name": "breakoutThreshold", "min": 0.005, "max": 0.1, "step": 0.005}
])";
constexpr StrategyInfo kInfo{
    "vwap_breakout", "VWAP Breakout", "volume", timeframes::kIntraday,
    "Generates buy signals when price crosses above VWAP + breakout threshold, sell signals when price crosses below "
    "VWAP",
    kBounds};
const Registrar kRegistrar{registration<VwapBreakoutConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::volume::vwap_breakout
