/*
 * Reads the configuration only to reject a malformed one; no parameter enters the computation. The
 * balance of power is computed from opens, highs, lows and closes, and the line goes to
 * rising_buy_falling_sell with zero as both levels.
 */
#include "strategies/trend/balance_of_power.hpp"

#include "indicators/trend/direction.hpp"
#include "strategies/trend/common.hpp"
#include "strategies/utils/level_signals.hpp"

namespace velmoric::strategies::trend::balance_of_power {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  if (auto c = read_config<BalanceOfPowerConfig>(config); !c) return std::unexpected(std::move(c.error()));
  const auto opens = or_closes(input.opens, input);
  if (opens.empty()) return std::unexpected(StrategyError::validation("Input arrays cannot be empty"));
  // The indicator compares every series with the opens.
  auto line = indicators::trend::balance_of_power(opens, or_closes(input.highs, input), or_closes(input.lows, input),
                                                  input.closes);
  if (!line) return std::unexpected(StrategyError(line.error()));
  return signals::rising_buy_falling_sell(*line, opens.size(), 0.0, 0.0);
}

namespace {
// This StrategyInfo is built without a bounds argument, unlike the other strategies in this group.
constexpr StrategyInfo kInfo{"balance_of_power", "Balance of Power Trend", "trend", timeframes::kIntraday,
                             "Generates buy signals when Balance of Power crosses over zero and sell signals when "
                             "Balance of Power crosses under zero"};
const Registrar kRegistrar{registration<BalanceOfPowerConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::trend::balance_of_power
