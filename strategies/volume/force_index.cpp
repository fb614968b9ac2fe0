/*
 * Buys where the force index rises through the oversold level and sells where it falls through the
 * overbought level. run reads the period and the two levels, requires volumes of the same length
 * as the closes, and validates each value. It then computes the index over `period` and hands it
 * to the crossing helper.
 */
#include "strategies/volume/force_index.hpp"

#include "indicators/volume/flow.hpp"
#include "strategies/registry/strategy_support.hpp"
#include "strategies/utils/level_signals.hpp"
#include "strategies/utils/strategy_checks.hpp"
#include "strategies/volume/shared.hpp"

namespace velmoric::strategies::volume::force_index {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<ForceIndexConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t period = *c->period;
  const double oversold = *c->oversold, overbought = *c->overbought;
  // volumes_of_closes also requires the volumes to match the closes in length.
  auto volumes = volumes_of_closes(input, "Force Index");
  if (!volumes) return std::unexpected(std::move(volumes.error()));
  // Each level is checked only against its own −1 to 1 range. The two levels are never compared,
  // so oversold above overbought passes.
  if (auto ok = validate({{outside(period, 5, 50), "Period must be between 5 and 50"},
                          {outside(oversold, -1.0, 1.0), "Oversold threshold must be between -1 and 1"},
                          {outside(overbought, -1.0, 1.0), "Overbought threshold must be between -1 and 1"}});
      !ok)
    return std::unexpected(std::move(ok.error()));
  const auto& closes = input.closes;
  if (closes.size() <= period)
    return std::unexpected(StrategyError::insufficient_data("Insufficient data for Force Index strategy"));
  const auto fi = indicators::volume::force_index(closes, *volumes, period);
  // oversold is the buy level and overbought the sell level. With the defaults, a rise through
  // −0.1 buys and a fall through 0.1 sells, from index period on.
  return signals::rising_buy_falling_sell(fi, closes.size(), oversold, overbought, period);
}

namespace {
// The bounds keep oversold between −0.5 and −0.01 and overbought between 0.01 and 0.5.
constexpr std::string_view kBounds = R"([
	{"param_name": "period", "min": 5.0, "max": 50.0, "step": 1.0},
	{"param_name": "oversold", "min": -0.5, "max": -0.01, "step": 0.01},
	{"param_name": "overbought", "min": 0.01, "max": 0.5, "step": 0.01}
])";
constexpr StrategyInfo kInfo{
    "force_index", "Force Index", "volume", timeframes::kIntraday,
    "Generates buy signals when Force Index crosses above oversold threshold, sell signals when Force Index crosses "
    "below overbought threshold",
    kBounds};
const Registrar kRegistrar{registration<ForceIndexConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::volume::force_index
