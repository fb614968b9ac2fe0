/*
 * Runs the MACD and stochastic confirmation. It reads MacdStochasticConfig with defaults, takes
 * highs, lows and closes through price_series, and refuses a series shorter than either indicator
 * needs. Each bar is then tested for a MACD line crossing its signal line with the stochastic %K
 * strictly beyond the threshold. The too-few text is built here rather than by too_few, and 0 is
 * passed as buy_first's start.
 */
#include "strategies/composite/macd_stochastic.hpp"

#include <algorithm>
#include <string>

#include "indicators/momentum/macd.hpp"
#include "indicators/momentum/stochastic.hpp"
#include "strategies/composite/frame.hpp"
#include "strategies/registry/strategy_support.hpp"
#include "strategies/utils/level_signals.hpp"
#include "strategies/utils/strategy_checks.hpp"

namespace velmoric::strategies::composite::macd_stochastic {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<MacdStochasticConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t slow = *c->slow_period, signal = *c->signal_period, k = *c->k_period, d = *c->d_period;
  const double oversold = *c->oversold, overbought = *c->overbought;

  // Highs or lows given at another length than the closes stop the run here, before the length
  // count; absent ones are replaced by the closes.
  auto bars = price_series(input);
  if (!bars) return std::unexpected(std::move(bars.error()));
  const auto& closes = input.closes;
  const std::size_t n = closes.size();
  // With the defaults, max(26 + 9, 14 + 3 + 1) = 35; the sums are taken in 64 bits so large
  // periods cannot wrap.
  const std::uint64_t required = std::max(std::uint64_t{slow} + signal, std::uint64_t{k} + d + 1);
  // The text carries only the required count, e.g. "MACD Stochastic requires at least 35 data
  // points", without the number of closes received.
  if (n < required)
    return std::unexpected(StrategyError::insufficient_data("MACD Stochastic requires at least " +
                                                            std::to_string(required) + " data points"));

  auto macd = indicators::momentum::macd(closes, indicators::momentum::MACDConfig{*c->fast_period, slow, signal});
  if (!macd) return std::unexpected(StrategyError(macd.error()));
  const auto stoch = indicators::momentum::stochastic_oscillator(
      bars->highs, bars->lows, closes, indicators::momentum::StochConfig{k, d});
  // The indicators' own warm-ups are the only gate: a crossing needs both
  // MACD lines on two bars and %K on the second.
  return signals::buy_first(
      n, 0, [&](std::size_t i) { return signals::crossover(macd->macd, macd->signal, i) && stoch.k[i] < oversold; },
      [&](std::size_t i) { return signals::crossunder(macd->macd, macd->signal, i) && stoch.k[i] > overbought; });
}

namespace {
constexpr std::string_view kBounds = R"([
	{"param_name": "fastPeriod", "min": 5.0, "max": 20.0, "step": 1.0},
	{"param_name": "slowPeriod", "min": 20.0, "max": 50.0, "step": 1.0},
	{"param_name": "signalPeriod", "min": 5.0, "max": 20.0, "step": 1.0},
	{"param_name": "kPeriod", "min": 5.0, "max": 20.0, "step": 1.0},
	{"param_name": "dPeriod", "min": 2.0, "max": 10.0, "step": 1.0},
	{"param_name": "oversold", "min": 10.0, "max": 30.0, "step": 1.0},
	{"param_name": "overbought", "min": 70.0, "max": 90.0, "step": 1.0}
])";
constexpr StrategyInfo kInfo{"macd_stochastic_confirmation", "MACD + Stochastic Confirmation", "composite",
                             timeframes::kIntraday, "MACD + Stochastic confirmation", kBounds};
const Registrar kRegistrar{registration<MacdStochasticConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::composite::macd_stochastic
