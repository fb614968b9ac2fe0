/*
 * Buys where ease of movement crosses above zero and sells where it crosses below. run gathers
 * volumes, highs and lows itself instead of using volume_bars, so the closes are never
 * length-checked against the highs. It validates lengths and period, computes the indicator over
 * `period` and hands it to the crossing helper.
 */
#include "strategies/volume/ease_of_movement.hpp"

#include "indicators/volume/flow.hpp"
#include "strategies/registry/strategy_support.hpp"
#include "strategies/utils/level_signals.hpp"
#include "strategies/utils/strategy_checks.hpp"
#include "strategies/volume/shared.hpp"

namespace velmoric::strategies::volume::ease_of_movement {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<EaseOfMovementConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t period = *c->period;
  // Only presence is checked here; the volumes' length is compared with the highs further down.
  auto volumes = required_volumes(input, "Ease of Movement");
  if (!volumes) return std::unexpected(std::move(volumes.error()));
  // The run is as long as the highs; the closes count only where they stand
  // in for highs or lows.
  const auto highs = or_closes(input.highs, input), lows = or_closes(input.lows, input);
  const std::size_t m = highs.size();
  // The length check and the period check go through one validate call, and the length condition
  // is listed first.
  if (auto ok = validate({{lows.size() != m || volumes->size() != m, "All input arrays must have equal length"},
                          {outside(period, 5, 50), "Period must be between 5 and 50"}});
      !ok)
    return std::unexpected(std::move(ok.error()));
  // Lengths agree by now, so m is the length of every series used.
  if (m <= period)
    return std::unexpected(StrategyError::insufficient_data("Insufficient data for Ease of Movement strategy"));
  const auto eom = indicators::volume::ease_of_movement(highs, lows, *volumes, period);
  // Zero is both levels, and signals start at index period.
  return signals::rising_buy_falling_sell(eom, m, 0.0, 0.0, period);
}

namespace {
constexpr StrategyInfo kInfo{"ease_of_movement", "Ease of Movement", "volume", timeframes::kIntraday,
                             "Generates buy signals when EOM crosses above zero, sell signals when EOM crosses below zero",
                             kPeriodBounds};
const Registrar kRegistrar{registration<EaseOfMovementConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::volume::ease_of_movement
