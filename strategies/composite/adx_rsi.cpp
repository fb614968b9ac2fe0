/*
 * Runs the ADX-plus-RSI strategy. It reads the config with defaults and takes the high and low
 * series from `price_series`. After checking the bar count, it computes the ADX and RSI and hands
 * two per-bar conditions to `signals::buy_first`, starting at the ADX warmup. The strategy is
 * registered through a static `Registrar` built from its config type, info and `run`.
 */
#include "strategies/composite/adx_rsi.hpp"

#include <algorithm>

#include "indicators/momentum/rsi.hpp"
#include "indicators/trend/direction.hpp"
#include "strategies/composite/frame.hpp"
#include "strategies/registry/strategy_support.hpp"
#include "strategies/utils/level_signals.hpp"
#include "strategies/utils/strategy_checks.hpp"

namespace velmoric::strategies::composite::adx_rsi {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<AdxRsiConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t adx_period = *c->adx_period, rsi_period = *c->rsi_period;
  const double threshold = *c->trend_threshold, oversold = *c->oversold, overbought = *c->overbought;

  auto bars = price_series(input);
  if (!bars) return std::unexpected(std::move(bars.error()));
  const auto& closes = input.closes;
  const std::size_t n = closes.size();
  // The ADX is smoothed twice over its period, so it settles after two.
  const std::uint64_t warmup = 2 * std::uint64_t{adx_period};
  // Widening to 64 bits keeps 2 × period from wrapping. The defaults 14 and 14 give a warmup of 28
  // against an RSI need of 15, so 28 bars are required. The periods 5 and 30 give a warmup of 10
  // and a requirement of 31.
  const std::uint64_t required = std::max(warmup, std::uint64_t{rsi_period} + 1);
  if (n < required) return std::unexpected(too_few("ADX + RSI", required, n));

  auto adx = indicators::trend::adx(bars->highs, bars->lows, closes, adx_period);
  if (!adx) return std::unexpected(StrategyError(adx.error()));
  const auto rsi = indicators::momentum::rsi(closes, rsi_period);
  const auto& trend = adx->adx;
  // The conditions start at `warmup` even when the RSI period makes `required` larger.
  return signals::buy_first(
      n, warmup, [&](std::size_t i) { return trend[i] > threshold && rsi[i] < oversold; },
      [&](std::size_t i) { return trend[i] > threshold && rsi[i] > overbought; });
}

namespace {
// Tuning ranges, by JSON name, for all five config parameters.
constexpr std::string_view kBounds = R"([
	{"param_name": "adxPeriod", "min": 5.0, "max": 30.0, "step": 1.0},
	{"param_name": "trendThreshold", "min": 20.0, "max": 40.0, "step": 1.0},
	{"param_name": "rsiPeriod", "min": 5.0, "max": 30.0, "step": 1.0},
	{"param_name": "oversold", "min": 10.0, "max": 40.0, "step": 5.0},
	{"param_name": "overbought", "min": 60.0, "max": 90.0, "step": 5.0}
])";
constexpr StrategyInfo kInfo{"adx_rsi_trend_momentum", "ADX + RSI Trend Momentum", "composite", timeframes::kIntraday,
                             "Combine ADX trend + RSI momentum", kBounds};
const Registrar kRegistrar{registration<AdxRsiConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::composite::adx_rsi
