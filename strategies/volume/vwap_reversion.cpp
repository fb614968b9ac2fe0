/*
 * Reads period and deviationThreshold, with defaults for absent keys. It passes both to
 * vwap_band_signals with the breakout flag cleared, so the shared rule buys below the VWAP band
 * and sells on the climb back. The registrar ties the config type, kInfo and run together.
 */
#include "strategies/volume/vwap_reversion.hpp"

#include "strategies/registry/strategy_support.hpp"
#include "strategies/volume/shared.hpp"

namespace velmoric::strategies::volume::vwap_reversion {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<VwapReversionConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  // The range check on the threshold happens in the shared rule, which takes its message from this
  // VwapBand.
  return vwap_band_signals(input, *c->period, *c->deviation_threshold,
                           {"VWAP Reversion", "Deviation threshold must be between 0.001 and 0.1", false});
}

namespace {
// The optimiser searches the deviation from 0.01 in steps of 0.005, inside the 0.001..0.1 range
// that the message allows.
constexpr std::string_view kBounds = R"([
	{"param_name": "period", "min": 5.0, "max": 50.0, "step": 1.0},
	{"param_name": "deviationThreshold", "min": 0.01, "max": 0.1, "step": 0.005}
])";
constexpr StrategyInfo kInfo{
    "vwap_reversion", "VWAP Reversion", "volume", timeframes::kIntraday,
    "Generates buy signals when price crosses below VWAP - deviation threshold, sell signals when price crosses "
    "above VWAP + deviation threshold",
    kBounds};
const Registrar kRegistrar{registration<VwapReversionConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::volume::vwap_reversion
