/*
 * Produces buy and sell flags from a fast/slow EMA cross, confirmed by the close against a fixed
 * 14-bar moving VWAP and by the RSI against 50. run reads the configuration and then checks the
 * bar count, the periods, the finite closes and the series lengths in that order, so the first
 * check that fails is the error returned. It then computes the four series and hands the two bar
 * tests to signals::buy_first.
 */
#include "strategies/composite/vwap_ema_rsi.hpp"

#include <algorithm>

#include "indicators/internal/primitives.hpp"
#include "indicators/momentum/rsi.hpp"
#include "strategies/composite/frame.hpp"
#include "strategies/registry/strategy_support.hpp"
#include "strategies/utils/level_signals.hpp"
#include "strategies/utils/strategy_checks.hpp"

namespace velmoric::strategies::composite::vwap_ema_rsi {

namespace {
constexpr std::string_view kLabel = "VWAP EMA RSI";
constexpr std::uint32_t kVwapPeriod = 14;
constexpr double kRsiMiddle = 50.0;
}  // namespace

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<VwapEmaRsiConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t fast_period = *c->ema_fast_period, slow_period = *c->ema_slow_period;
  const std::uint32_t rsi_period = *c->rsi_period;

  // Lengths::Later goes with the length_fault call below, so the count and period checks can
  // report before a length mismatch does.
  auto bars = volume_series(input, kLabel, Lengths::Later);
  if (!bars) return std::unexpected(std::move(bars.error()));
  const auto& closes = input.closes;
  const std::size_t n = closes.size();
  // Only the slow EMA and the RSI set the minimum. With the defaults (fast 5, slow 20, RSI 14), at
  // least 20 bars are needed.
  const std::uint64_t required = std::max(slow_period, rsi_period);
  if (n < required) return std::unexpected(too_few(kLabel, required, n));
  // The plain EMA refuses nothing itself, so the checks of a checked average
  // are made here; they come before the lengths of the other series.
  const auto invalid_period = [] {
    return std::unexpected(StrategyError(indicators::IndicatorError::invalid_period(0)));
  };
  if (fast_period == 0) return invalid_period();
  if (auto ok = indicators::check_finite(closes); !ok) return std::unexpected(StrategyError(ok.error()));
  if (slow_period == 0) return invalid_period();
  if (auto e = length_fault(input, {&input.highs, &input.lows, &input.volumes}, kBarLengths))
    return std::unexpected(std::move(*e));

  const auto fast = indicators::internal::ema(closes, fast_period);
  const auto slow = indicators::internal::ema(closes, slow_period);
  const auto rsi = indicators::momentum::rsi(closes, rsi_period);
  const auto vwap = moving_vwap(*bars, kVwapPeriod);
  // slow_period is nonzero by this point, so required is at least 1 and required - 1 cannot wrap;
  // with the defaults it is 19.
  return signals::buy_first(
      n, required - 1,
      [&](std::size_t i) {
        // A NaN VWAP or RSI fails these comparisons, and an RSI of exactly 50 meets neither the
        // buy test nor the sell test.
        return signals::crossover(fast, slow, i) && closes[i] > vwap[i] && rsi[i] > kRsiMiddle;
      },
      [&](std::size_t i) {
        return signals::crossunder(fast, slow, i) && closes[i] < vwap[i] && rsi[i] < kRsiMiddle;
      });
}

namespace {
constexpr std::string_view kBounds = R"([
	{"param_name": "emaFastPeriod", "min": 3.0, "max": 20.0, "step": 1.0},
	{"param_name": "emaSlowPeriod", "min": 10.0, "max": 50.0, "step": 1.0},
	{"param_name": "rsiPeriod", "min": 7.0, "max": 21.0, "step": 1.0},
	{"param_name": "rsiOversold", "min": 20.0, "max": 40.0, "step": 1.0},
	{"param_name": "rsiOverbought", "min": 60.0, "max": 80.0, "step": 1.0}
])";
constexpr StrategyInfo kInfo{"vwap_ema_rsi_trend", "VWAP + EMA + RSI Trend", "composite", timeframes::kIntraday,
                             "VWAP + EMA crossover + RSI (triple confluence)", kBounds};
const Registrar kRegistrar{registration<VwapEmaRsiConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::composite::vwap_ema_rsi
