/*
 * Runs the stochastic oscillator strategy. It reads the settings with their defaults, rejects
 * periods or thresholds out of range, and checks that there are enough bars. It then computes %K
 * and %D from highs, lows and closes and hands %K to the shared level-crossing helper, which emits
 * the buy and sell signals. A namespace-scope Registrar ties run, StochasticConfig and the
 * descriptive info with its optimisation bounds together.
 */
#include "strategies/momentum/stochastic.hpp"

#include <algorithm>

#include "indicators/momentum/stochastic.hpp"
#include "strategies/registry/strategy_support.hpp"
#include "strategies/utils/level_signals.hpp"
#include "strategies/utils/strategy_checks.hpp"

namespace velmoric::strategies::momentum::stochastic {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<StochasticConfig>(config);
  // A config that cannot be read is returned as its own error, before any check or data access.
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t k_period = *c->k_period, d_period = *c->d_period;
  const double overbought = *c->overbought, oversold = *c->oversold;
  // Each pair is a failing condition and its message. With the defaults (K 14, D 3, oversold 20,
  // overbought 80) every condition is false. A K period of 1 or 101 trips the first one.
  if (auto ok = validate({{outside(k_period, 2, 100), "Stochastic K period must be between 2 and 100"},
                          {outside(d_period, 2, 50), "Stochastic D period must be between 2 and 50"},
                          {outside(oversold, 0.0, 100.0) || outside(overbought, 0.0, 100.0),
                           "Stochastic thresholds must be between 0 and 100"}});
      !ok)
    return std::unexpected(std::move(ok.error()));

  // Every series must be long enough before their lengths are compared.
  constexpr std::string_view kShort = "Insufficient data for Stochastic strategy";
  // Widening k_period to size_t first makes the sum size_t arithmetic. With the defaults this
  // needs 14 + 3 + 1 = 18 bars.
  const std::size_t needed = std::size_t{k_period} + d_period + 1;
  // Either the closes or the series from or_closes over the lows being shorter than needed ends
  // the run with an insufficient-data error that carries kShort.
  if (std::min(input.closes.size(), or_closes(input.lows, input).size()) < needed)
    return std::unexpected(StrategyError::insufficient_data(std::string(kShort)));
  // price_bars repeats the bar-count requirement on the series it gathers and reuses the same
  // message.
  auto b = price_bars(input, needed, kShort);
  if (!b) return std::unexpected(std::move(b.error()));
  const auto line = indicators::momentum::stochastic_oscillator(
      b->highs, b->lows, b->closes, indicators::momentum::StochConfig{k_period, d_period});
  // Only the %K line is passed on, and its length is taken from the highs.
  return signals::rising_buy_falling_sell(line.k, b->highs.size(), oversold, overbought);
}

namespace {
constexpr std::string_view kBounds = R"([
	{"param_name": "kPeriod", "min": 5.0, "max": 20.0, "step": 1.0},
	{"param_name": "dPeriod", "min": 2.0, "max": 10.0, "step": 1.0},
	{"param_name": "oversold", "min": 10.0, "max": 30.0, "step": 1.0},
	{"param_name": "overbought", "min": 70.0, "max": 90.0, "step": 1.0}
])";
constexpr StrategyInfo kInfo{
    "stochastic", "Stochastic Oscillator Momentum", "momentum", timeframes::kIntraday,
    "Generates buy signals when %K crosses above oversold level and sell signals when %K crosses below "
    "overbought level",
    kBounds};
const Registrar kRegistrar{registration<StochasticConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::momentum::stochastic
