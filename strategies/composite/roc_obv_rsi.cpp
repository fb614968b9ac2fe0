/*
 * Runs the rule pairing the rate of change of On-Balance Volume over obvRocPeriod bars with RSI
 * levels. It reads RocObvRsiConfig with defaults, requires volumes of the closes' length, refuses
 * too short a series, and computes the RSI and OBV. It buys on a positive rate with the RSI at or
 * below oversold, and sells on a negative rate with the RSI at or above overbought.
 */
#include "strategies/composite/roc_obv_rsi.hpp"

#include <algorithm>
#include <cmath>

#include "indicators/momentum/rsi.hpp"
#include "indicators/volume/flow.hpp"
#include "strategies/composite/frame.hpp"
#include "strategies/registry/strategy_support.hpp"
#include "strategies/utils/level_signals.hpp"
#include "strategies/utils/strategy_checks.hpp"

namespace velmoric::strategies::composite::roc_obv_rsi {

namespace {
constexpr std::string_view kLabel = "ROC OBV + RSI";
}  // namespace

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<RocObvRsiConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t lookback = *c->obv_roc_period, rsi_period = *c->rsi_period;
  const double overbought = *c->rsi_overbought, oversold = *c->rsi_oversold;

  auto bars = volume_series(input, kLabel, Lengths::Volumes);
  if (!bars) return std::unexpected(std::move(bars.error()));
  const auto& closes = input.closes;
  const std::size_t n = closes.size();
  const std::uint64_t required =
      std::max({std::uint64_t{2}, std::uint64_t{rsi_period} + 1, std::uint64_t{lookback} + 1});
  if (n < required) return std::unexpected(too_few(kLabel, required, n));

  const auto rsi = indicators::momentum::rsi(closes, rsi_period);
  const auto obv = indicators::volume::obv(closes, bars->volumes);
  // A zero lookback is refused as invalid period 0, but only after the length test and both
  // indicators have run.
  if (lookback == 0) return std::unexpected(StrategyError(indicators::IndicatorError::invalid_period(0)));
  // OBV is a running total that starts at 0 and changes sign, so the change
  // is measured against the base's size: a rise is a positive rate whatever
  // the base's sign, and a base of 0 has no rate at all.
  const auto rate = [&](std::size_t i) {
    const double base = obv[i - lookback];
    // For example, obv[i - 3] = -200 and obv[i] = -100 give (-100 + 200) / 200 = 0.5, a rise; a
    // NaN rate fails both comparisons, so that bar gives no signal.
    return base == 0.0 ? indicators::kNaN : (obv[i] - base) / std::fabs(base);
  };
  return signals::buy_first(
      n, lookback, [&](std::size_t i) { return rate(i) > 0.0 && rsi[i] <= oversold; },
      [&](std::size_t i) { return rate(i) < 0.0 && rsi[i] >= overbought; });
}

namespace {
constexpr std::string_view kBounds = R"([
	{"param_name": "obvRocPeriod", "min": 1.0, "max": 10.0, "step": 1.0},
	{"param_name": "rsiPeriod", "min": 5.0, "max": 30.0, "step": 1.0},
	{"param_name": "rsiOverbought", "min": 60.0, "max": 90.0, "step": 5.0},
	{"param_name": "rsiOversold", "min": 10.0, "max": 40.0, "step": 5.0}
])";
constexpr StrategyInfo kInfo{"roc_obv_rsi_momentum", "ROC OBV + RSI Momentum", "composite", timeframes::kIntraday,
                             "Complex: ROC of OBV + RSI", kBounds};
const Registrar kRegistrar{registration<RocObvRsiConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::composite::roc_obv_rsi
