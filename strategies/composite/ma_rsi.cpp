/*
 * Runs the MA + RSI trend rule over the closes alone. It reads the four settings with their
 * defaults and refuses a series shorter than the longer period, a zero average period or
 * non-finite closes. It then computes a simple moving average and an RSI and hands buy_first one
 * test for buys and one for sells. Both RSI thresholds are inclusive.
 */
#include "strategies/composite/ma_rsi.hpp"

#include <algorithm>

#include "indicators/internal/primitives.hpp"
#include "indicators/momentum/rsi.hpp"
#include "strategies/composite/frame.hpp"
#include "strategies/registry/strategy_support.hpp"
#include "strategies/utils/level_signals.hpp"

namespace velmoric::strategies::composite::ma_rsi {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<MaRsiConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t ma_period = *c->ma_period, rsi_period = *c->rsi_period;
  const double oversold = *c->oversold, overbought = *c->overbought;

  const auto& closes = input.closes;
  const std::size_t n = closes.size();
  // The longer of the two periods: with the defaults 20 and 14 a run needs 20 closes, and 19
  // closes fail with "MA + RSI requires at least 20 data points, got 19".
  const std::uint64_t required = std::max(ma_period, rsi_period);
  if (n < required) return std::unexpected(too_few("MA + RSI", required, n));
  // The plain moving average refuses nothing itself, so the checks of a
  // checked average are made here.
  if (ma_period == 0) return std::unexpected(StrategyError(indicators::IndicatorError::invalid_period(0)));
  // Any non-finite close fails the whole run here, before either indicator is computed.
  if (auto ok = indicators::check_finite(closes); !ok) return std::unexpected(StrategyError(ok.error()));

  const auto sma = indicators::internal::sma(closes, ma_period);
  const auto rsi = indicators::momentum::rsi(closes, rsi_period);
  return signals::buy_first(
      n, required, [&](std::size_t i) { return signals::crossover(closes, sma, i) && rsi[i] <= oversold; },
      [&](std::size_t i) { return signals::crossunder(closes, sma, i) && rsi[i] >= overbought; });
}

namespace {
constexpr std::string_view kBounds = R"([
	{"param_name": "maPeriod", "min": 5.0, "max": 50.0, "step": 1.0},
	{"param_name": "rsiPeriod", "min": 5.0, "max": 30.0, "step": 1.0},
	{"param_name": "oversold", "min": 10.0, "max": 40.0, "step": 5.0},
	{"param_name": "overbought", "min": 60.0, "max": 90.0, "step": 5.0}
])";
constexpr StrategyInfo kInfo{"ma_rsi_trend_following", "MA + RSI Trend Following", "composite", timeframes::kIntraday,
                             "Combine MA trend + RSI momentum", kBounds};
const Registrar kRegistrar{registration<MaRsiConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::composite::ma_rsi
