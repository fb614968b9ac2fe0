/*
 * Flags a buy when the close crosses over its moving VWAP while the RSI is at or below oversold,
 * and a sell on a cross under while the RSI is at or above overbought. Both periods come from the
 * configuration. No separate length_fault call follows, unlike the files that pass Lengths::Later.
 */
#include "strategies/composite/vwap_rsi.hpp"

#include <algorithm>

#include "indicators/momentum/rsi.hpp"
#include "strategies/composite/frame.hpp"
#include "strategies/registry/strategy_support.hpp"
#include "strategies/utils/level_signals.hpp"
#include "strategies/utils/strategy_checks.hpp"

namespace velmoric::strategies::composite::vwap_rsi {

namespace {
constexpr std::string_view kLabel = "VWAP + RSI";
}  // namespace

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<VwapRsiConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t vwap_period = *c->vwap_period, rsi_period = *c->rsi_period;
  const double oversold = *c->oversold, overbought = *c->overbought;

  auto bars = volume_series(input, kLabel, Lengths::All);
  if (!bars) return std::unexpected(std::move(bars.error()));
  const auto& closes = input.closes;
  const std::size_t n = closes.size();
  // This is the larger of the two periods, so the defaults of 14 and 14 give 14. The max is taken
  // in 32 bits and then widened.
  const std::uint64_t required = std::max(rsi_period, vwap_period);
  if (n < required) return std::unexpected(too_few(kLabel, required, n));

  const auto vwap = moving_vwap(*bars, vwap_period);
  const auto rsi = indicators::momentum::rsi(closes, rsi_period);
  // required itself is passed on here, not required - 1. The thresholds are inclusive, so an RSI
  // equal to oversold still qualifies for a buy on a crossover.
  return signals::buy_first(
      n, required, [&](std::size_t i) { return signals::crossover(closes, vwap, i) && rsi[i] <= oversold; },
      [&](std::size_t i) { return signals::crossunder(closes, vwap, i) && rsi[i] >= overbought; });
}

namespace {
constexpr std::string_view kBounds = R"([
	{"param_name": "vwapPeriod", "min": 5.0, "max": 50.0, "step": 1.0},
	{"param_name": "rsiPeriod", "min": 7.0, "max": 21.0, "step": 1.0},
	{"param_name": "oversold", "min": 20.0, "max": 40.0, "step": 1.0},
	{"param_name": "overbought", "min": 60.0, "max": 80.0, "step": 1.0}
])";
constexpr StrategyInfo kInfo{"vwap_rsi_breakout", "VWAP + RSI Breakout", "composite", timeframes::kIntraday,
                             "Combine VWAP + RSI breakout", kBounds};
const Registrar kRegistrar{registration<VwapRsiConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::composite::vwap_rsi
