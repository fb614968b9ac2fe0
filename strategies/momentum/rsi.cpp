/*
 * Runs the plain RSI strategy. A local check validates the period and both thresholds against
 * fixed bounds, the closes must number period + 1 or more, and the RSI line goes to the
 * rising-buy, falling-sell helper. The strategy registers with the tuning ranges it shares with
 * RSI2.
 */
#include "strategies/momentum/rsi.hpp"

#include "indicators/momentum/rsi.hpp"
#include "strategies/registry/strategy_support.hpp"
#include "strategies/utils/level_signals.hpp"

namespace velmoric::strategies::momentum::rsi {

namespace {

// Returns only the first failing rule, in a fixed order: period, then oversold, then overbought,
// each lower bound before its upper. Period 1 with oversold 150 reports only the period.
std::optional<StrategyError> check(std::uint32_t period, double oversold, double overbought) {
  const char* fault = nullptr;
  if (period < 2) fault = "RSI period must be at least 2";
  else if (period > 100) fault = "RSI period must be at most 100";
  else if (oversold < 0.0) fault = "RSI oversold threshold must be at least 0";
  else if (oversold > 100.0) fault = "RSI oversold threshold must be at most 100";
  else if (overbought < 0.0) fault = "RSI overbought threshold must be at least 0";
  else if (overbought > 100.0) fault = "RSI overbought threshold must be at most 100";
  if (fault == nullptr) return std::nullopt;
  return StrategyError::validation(fault);
}

}  // namespace

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<RSIConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t period = *c->period;
  const double oversold = *c->oversold, overbought = *c->overbought;
  if (auto e = check(period, oversold, overbought)) return std::unexpected(std::move(*e));

  const auto& closes = input.closes;
  const std::size_t n = closes.size();
  // Period + 1 closes are the minimum: 15 with the default 14.
  if (n < std::size_t{period} + 1)
    return std::unexpected(StrategyError::insufficient_data("Insufficient data for RSI strategy"));

  const auto line = indicators::momentum::rsi(closes, period);
  // Oversold is the level crossed upward to buy and overbought the level crossed downward to sell.
  return signals::rising_buy_falling_sell(line, n, oversold, overbought);
}

namespace {
// The tuning ranges come from kRsiOptimizationBounds in rsi.hpp, so this entry and the RSI2 entry
// tune the same parameters over the same ranges.
constexpr StrategyInfo kInfo{
    "rsi", "RSI Momentum Strategy", "momentum", timeframes::kIntraday,
    "Generates buy signals when RSI crosses above oversold level and sell signals when RSI crosses below "
    "overbought level",
    kRsiOptimizationBounds};
const Registrar kRegistrar{registration<RSIConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::momentum::rsi
