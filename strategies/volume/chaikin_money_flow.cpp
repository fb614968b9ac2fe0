/*
 * Buys where the Chaikin money flow over `period` crosses above zero and sells where it crosses
 * below. Bars come from volume_bars, which requires volumes and equal lengths. The period is
 * limited to 5–50, and the series goes to the shared crossing helper with zero as both levels.
 */
#include "strategies/volume/chaikin_money_flow.hpp"

#include "indicators/volume/flow.hpp"
#include "strategies/registry/strategy_support.hpp"
#include "strategies/utils/level_signals.hpp"
#include "strategies/utils/strategy_checks.hpp"
#include "strategies/volume/shared.hpp"

namespace velmoric::strategies::volume::chaikin_money_flow {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<ChaikinMoneyFlowConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t period = *c->period;
  // Volumes are checked before the period, so a missing volume series is reported ahead of a bad
  // period.
  auto b = volume_bars(input, "Chaikin Money Flow");
  if (!b) return std::unexpected(std::move(b.error()));
  if (auto ok = validate({{outside(period, 5, 50), "Period must be between 5 and 50"}}); !ok)
    return std::unexpected(std::move(ok.error()));
  const std::size_t n = b->closes.size();
  // A series of exactly `period` bars is refused, so at least one bar lies past the warm-up.
  if (n <= period)
    return std::unexpected(StrategyError::insufficient_data("Insufficient data for Chaikin Money Flow strategy"));
  const auto cmf = indicators::volume::chaikin_money_flow(b->highs, b->lows, b->closes, b->volumes, period);
  // Zero serves as both the buy and the sell level. Crossings are looked for from index period on.
  return signals::rising_buy_falling_sell(cmf, n, 0.0, 0.0, period);
}

namespace {
constexpr StrategyInfo kInfo{"chaikin_money_flow", "Chaikin Money Flow", "volume", timeframes::kIntraday,
                             "Generates buy signals when CMF crosses above zero, sell signals when CMF crosses below zero",
                             kPeriodBounds};
const Registrar kRegistrar{registration<ChaikinMoneyFlowConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::volume::chaikin_money_flow
