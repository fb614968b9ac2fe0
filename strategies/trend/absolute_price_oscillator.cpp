/*
 * Runs the absolute price oscillator strategy: it reads its trend configuration, checks the fast
 * and slow periods, requires enough bars for the slow period, and signals when the oscillator
 * crosses zero.
 */
#include "strategies/trend/absolute_price_oscillator.hpp"

#include "indicators/trend/direction.hpp"
#include "strategies/utils/level_signals.hpp"

namespace velmoric::strategies::trend::absolute_price_oscillator {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_trend_config<AbsolutePriceOscillatorConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t fast = *c->values.fast_period, slow = *c->values.slow_period;
  // The range checks are handed c->given, the record of which fields the configuration set;
  // nothing here requires fast to be below slow.
  if (auto ok = validate_given(c->given, {{outside(fast, 2, 100), "APO fast period must be between 2 and 100"},
                                          {outside(slow, 2, 200), "APO slow period must be between 2 and 200"}});
      !ok)
    return std::unexpected(std::move(ok.error()));

  // No scan of the closes: a non-finite one leaves the oscillator undefined
  // from its bar on, and so silent.
  const auto& closes = input.closes;
  if (auto ok = require_bars(closes.size(), slow, "Insufficient data for Absolute Price Oscillator strategy"); !ok)
    return std::unexpected(std::move(ok.error()));
  auto apo = indicators::trend::absolute_price_oscillator(closes, fast, slow);
  if (!apo) return std::unexpected(StrategyError(apo.error()));
  // Both levels are zero, so a rise through zero buys and a fall through zero sells; slow is
  // passed as the warmup, as for the bar check.
  return signals::rising_buy_falling_sell(*apo, closes.size(), 0.0, 0.0, slow);
}

namespace {
constexpr std::string_view kBounds = R"([
	{"param_name": "fastPeriod", "min": 5.0, "max": 20.0, "step": 1.0},
	{"param_name": "slowPeriod", "min": 15.0, "max": 50.0, "step": 1.0}
])";
constexpr StrategyInfo kInfo{
    "absolute_price_oscillator", "Absolute Price Oscillator Trend", "trend", timeframes::kIntraday,
    "Generates buy signals when APO crosses above zero and sell signals when APO crosses below zero", kBounds};
const Registrar kRegistrar{registration<AbsolutePriceOscillatorConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::trend::absolute_price_oscillator
