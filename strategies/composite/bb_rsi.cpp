/*
 * Runs the Bollinger-band-plus-RSI strategy. A close crossing over the lower band with the RSI at
 * or below oversold is a buy. A close crossing under the upper band with the RSI at or above
 * overbought is a sell. Both conditions are passed to `signals::buy_first` from bar `longest + 1`.
 * The bands' error becomes a `StrategyError`, and the strategy registers itself through a static
 * `Registrar`.
 */
#include "strategies/composite/bb_rsi.hpp"

#include <algorithm>

#include "indicators/momentum/rsi.hpp"
#include "indicators/volatility/bands.hpp"
#include "strategies/composite/frame.hpp"
#include "strategies/registry/strategy_support.hpp"
#include "strategies/utils/level_signals.hpp"

namespace velmoric::strategies::composite::bb_rsi {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<BbRsiConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t bb_period = *c->bb_period, rsi_period = *c->rsi_period;
  const double oversold = *c->rsi_oversold, overbought = *c->rsi_overbought;

  const auto& closes = input.closes;
  const std::size_t n = closes.size();
  // Both windows are full on bar `longest`, so the first crossing is tested
  // on the bar after it.
  const std::uint64_t longest = std::max(bb_period, rsi_period);
  // The defaults 20 and 14 give `longest` 20, so at least 21 closes are needed. Taking the maximum
  // before widening and adding 1 in 64 bits keeps the sum from wrapping.
  if (n < longest + 1) return std::unexpected(too_few("BB-RSI", longest + 1, n));

  namespace volatility = indicators::volatility;
  // The band config takes the period and the standard-deviation multiplier.
  auto bands = volatility::bollinger_bands(closes, volatility::BBConfig{bb_period, *c->bb_std_dev});
  if (!bands) return std::unexpected(StrategyError(bands.error()));
  const auto rsi = indicators::momentum::rsi(closes, rsi_period);
  return signals::buy_first(
      n, longest + 1,
      [&](std::size_t i) { return signals::crossover(closes, bands->lower, i) && rsi[i] <= oversold; },
      [&](std::size_t i) { return signals::crossunder(closes, bands->upper, i) && rsi[i] >= overbought; });
}

namespace {
// Tuning ranges, by JSON name, for the five config parameters.
constexpr std::string_view kBounds = R"([
	{"param_name": "bbPeriod", "min": 5.0, "max": 50.0, "step": 1.0},
	{"param_name": "bbStdDev", "min": 1.0, "max": 3.0, "step": 0.1},
	{"param_name": "rsiPeriod", "min": 5.0, "max": 30.0, "step": 1.0},
	{"param_name": "rsiOversold", "min": 10.0, "max": 40.0, "step": 5.0},
	{"param_name": "rsiOverbought", "min": 60.0, "max": 90.0, "step": 5.0}
])";
constexpr StrategyInfo kInfo{"bb_rsi_breakout", "Bollinger Bands + RSI Breakout", "composite", timeframes::kIntraday,
                             "Bollinger Bands + RSI breakout confirmation", kBounds};
const Registrar kRegistrar{registration<BbRsiConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::composite::bb_rsi
