/*
 * Buys where the negative volume index climbs through its start value and sells where it falls
 * through it. The start value both seeds the index and serves as the crossing level. The period is
 * validated but not used further.
 */
#include "strategies/volume/negative_volume_index.hpp"

#include "indicators/volume/flow.hpp"
#include "strategies/registry/strategy_support.hpp"
#include "strategies/utils/level_signals.hpp"
#include "strategies/utils/strategy_checks.hpp"
#include "strategies/volume/shared.hpp"

namespace velmoric::strategies::volume::negative_volume_index {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<NegativeVolumeIndexConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const double start = *c->start;
  auto volumes = volumes_of_closes(input, "Negative Volume Index");
  if (!volumes) return std::unexpected(std::move(volumes.error()));
  // A period outside 5–50 still fails the run, though nothing below reads it.
  if (auto ok = validate({{outside(*c->period, 5, 50), "Period must be between 5 and 50"}}); !ok)
    return std::unexpected(std::move(ok.error()));
  const auto& closes = input.closes;
  // Only an empty series is refused, so a single bar passes this check.
  if (closes.empty())
    return std::unexpected(StrategyError::insufficient_data("Insufficient data for Negative Volume Index strategy"));
  const auto nvi = indicators::volume::negative_volume_index(closes, *volumes, start);
  // start is passed as both levels, and no warm-up index is given. With the default start of 1000,
  // the index crossing over 1000 buys and crossing under 1000 sells.
  return signals::rising_buy_falling_sell(nvi, closes.size(), start, start);
}

namespace {
constexpr std::string_view kBounds = R"([
	{"param_name": "period", "min": 5.0, "max": 50.0, "step": 1.0},
	{"param_name": "start", "min": 100.0, "max": 10000.0, "step": 100.0}
])";
constexpr StrategyInfo kInfo{
    "negative_volume_index", "Negative Volume Index", "volume", timeframes::kIntraday,
    "Generates buy signals when NVI crosses above start level, sell signals when NVI crosses below start level",
    kBounds};
const Registrar kRegistrar{registration<NegativeVolumeIndexConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::volume::negative_volume_index
