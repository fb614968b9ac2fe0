/*
 * Flags a buy when the close crosses over its moving VWAP while the stochastic %K is below
 * oversold, and a sell on a cross under while %K is above overbought. run checks the input count,
 * builds the VWAP and the oscillator from the same highs, lows and closes, and hands the two tests
 * to signals::buy_first.
 */
#include "strategies/composite/vwap_stochastic.hpp"

#include <algorithm>

#include "indicators/momentum/stochastic.hpp"
#include "strategies/composite/frame.hpp"
#include "strategies/registry/strategy_support.hpp"
#include "strategies/utils/level_signals.hpp"
#include "strategies/utils/strategy_checks.hpp"

namespace velmoric::strategies::composite::vwap_stochastic {

namespace {
constexpr std::string_view kLabel = "VWAP Stochastic";
}  // namespace

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<VwapStochasticConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t vwap_period = *c->vwap_period, k_period = *c->k_period, d_period = *c->d_period;
  const double oversold = *c->oversold, overbought = *c->overbought;

  auto bars = volume_series(input, kLabel, Lengths::All);
  if (!bars) return std::unexpected(std::move(bars.error()));
  const auto& closes = input.closes;
  const std::size_t n = closes.size();
  // The configured periods count as they are, also a 0 the oscillator
  // replaces by its default.
  const std::uint64_t required = std::max(std::uint64_t{k_period} + d_period, std::uint64_t{vwap_period});
  if (n < required) return std::unexpected(too_few(kLabel, required, n));

  const auto vwap = moving_vwap(*bars, vwap_period);
  const auto stoch = indicators::momentum::stochastic_oscillator(bars->highs, bars->lows, closes,
                                                                 indicators::momentum::StochConfig{k_period, d_period});
  // Only %K is compared. d_period is still passed to the oscillator and still counts in required.
  const auto& k = stoch.k;
  return signals::buy_first(
      n, required, [&](std::size_t i) { return signals::crossover(closes, vwap, i) && k[i] < oversold; },
      [&](std::size_t i) { return signals::crossunder(closes, vwap, i) && k[i] > overbought; });
}

namespace {
constexpr std::string_view kBounds = R"([
	{"param_name": "vwapPeriod", "min": 5.0, "max": 50.0, "step": 1.0},
	{"param_name": "kPeriod", "min": 5.0, "max": 20.0, "step": 1.0},
	{"param_name": "dPeriod", "min": 2.0, "max": 10.0, "step": 1.0},
	{"param_name": "oversold", "min": 10.0, "max": 30.0, "step": 1.0},
	{"param_name": "overbought", "min": 70.0, "max": 90.0, "step": 1.0}
])";
constexpr StrategyInfo kInfo{"vwap_stochastic_confirmation", "VWAP + Stochastic Confirmation", "composite",
                             timeframes::kIntraday, "VWAP + Stochastic confirmation", kBounds};
const Registrar kRegistrar{registration<VwapStochasticConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::composite::vwap_stochastic
