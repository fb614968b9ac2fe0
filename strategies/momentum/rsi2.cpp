/*
 * RSI strategy under its own name and configuration record, using the same indicator, signal
 * helper and shared tuning ranges as the plain RSI entry. Its checks run through validate and
 * outside, and they add an ordering rule for the two thresholds.
 */
#include "strategies/momentum/rsi2.hpp"

#include "indicators/momentum/rsi.hpp"
#include "strategies/momentum/rsi.hpp"
#include "strategies/registry/strategy_support.hpp"
#include "strategies/utils/level_signals.hpp"
#include "strategies/utils/strategy_checks.hpp"

namespace velmoric::strategies::momentum::rsi2 {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<Rsi2Config>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t period = *c->period;
  const double overbought = *c->overbought, oversold = *c->oversold;
  // Unlike the check in rsi.cpp, the thresholds must also be ordered: oversold 70 with overbought
  // 30 lies within 0 to 100 yet is rejected.
  if (auto ok = validate({{outside(period, 2, 100), "RSI2 period must be between 2 and 100"},
                          {outside(oversold, 0.0, 100.0) || outside(overbought, 0.0, 100.0),
                           "RSI2 thresholds must be between 0 and 100"},
                          {oversold >= overbought, "RSI2 oversold must be less than overbought"}});
      !ok)
    return std::unexpected(std::move(ok.error()));

  const auto& closes = input.closes;
  // With period 2, three closes are the fewest accepted.
  if (closes.size() < std::size_t{period} + 1)
    return std::unexpected(StrategyError::insufficient_data("Insufficient data for RSI2 strategy"));
  const auto line = indicators::momentum::rsi(closes, period);
  return signals::rising_buy_falling_sell(line, closes.size(), oversold, overbought);
}

namespace {
// The description and tuning bounds match the RSI entry; only the id and the display name differ.
constexpr StrategyInfo kInfo{
    "rsi2", "RSI2 Momentum Strategy", "momentum", timeframes::kIntraday,
    "Generates buy signals when RSI crosses above oversold level and sell signals when RSI crosses below "
    "overbought level",
    momentum::kRsiOptimizationBounds};
const Registrar kRegistrar{registration<Rsi2Config, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::momentum::rsi2
