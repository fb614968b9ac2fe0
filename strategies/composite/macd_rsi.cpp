/*
 * Holds the MACD and RSI rule that two registrations share, and the first of those registrations.
 * macd_rsi_signals reads RsiMacdConfig with defaults and refuses a series too short for either
 * indicator. It then computes MACD from the fast, slow and signal periods and the RSI of the
 * closes. Each bar is tested for a MACD crossing confirmed by the RSI strictly beyond its
 * threshold. The registered run only supplies the label used in the too-few message.
 */
#include "strategies/composite/macd_rsi.hpp"

#include <algorithm>

#include "indicators/momentum/macd.hpp"
#include "indicators/momentum/rsi.hpp"
#include "strategies/composite/frame.hpp"
#include "strategies/registry/strategy_support.hpp"
#include "strategies/utils/level_signals.hpp"

namespace velmoric::strategies::composite {

StrategyResult<Signals> macd_rsi_signals(const StrategyInput& input, const std::optional<json::Value>& config,
                                         std::string_view label) {
  auto c = read_config_with_defaults<RsiMacdConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t rsi_period = *c->rsi_period, slow = *c->macd_slow_period, signal = *c->macd_signal_period;
  const double oversold = *c->rsi_oversold, overbought = *c->rsi_overbought;

  const auto& closes = input.closes;
  const std::size_t n = closes.size();
  // Both terms are widened to 64 bits before adding, so two large 32-bit periods cannot wrap; the
  // defaults give max(26 + 9, 14 + 1) = 35 closes.
  const std::uint64_t required = std::max(std::uint64_t{slow} + signal, std::uint64_t{rsi_period} + 1);
  if (n < required) return std::unexpected(too_few(label, required, n));

  auto macd = indicators::momentum::macd(closes, indicators::momentum::MACDConfig{*c->macd_fast_period, slow, signal});
  // A MACD configuration the indicator refuses comes back as its own error, converted to a
  // strategy error.
  if (!macd) return std::unexpected(StrategyError(macd.error()));
  const auto rsi = indicators::momentum::rsi(closes, rsi_period);
  return signals::buy_first(
      n, required, [&](std::size_t i) { return signals::crossover(macd->macd, macd->signal, i) && rsi[i] < oversold; },
      [&](std::size_t i) { return signals::crossunder(macd->macd, macd->signal, i) && rsi[i] > overbought; });
}

namespace macd_rsi {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  return macd_rsi_signals(input, config, "MACD + RSI");
}

namespace {
constexpr std::string_view kBounds = R"([
	{"param_name": "macdFastPeriod", "min": 5.0, "max": 20.0, "step": 1.0},
	{"param_name": "macdSlowPeriod", "min": 20.0, "max": 50.0, "step": 1.0},
	{"param_name": "macdSignalPeriod", "min": 5.0, "max": 20.0, "step": 1.0},
	{"param_name": "rsiPeriod", "min": 5.0, "max": 30.0, "step": 1.0},
	{"param_name": "rsiOversold", "min": 10.0, "max": 40.0, "step": 5.0},
	{"param_name": "rsiOverbought", "min": 60.0, "max": 90.0, "step": 5.0}
])";
constexpr StrategyInfo kInfo{"macd_rsi_momentum", "MACD + RSI Momentum", "composite", timeframes::kIntraday,
                             "MACD + RSI momentum confirmation", kBounds};
const Registrar kRegistrar{registration<RsiMacdConfig, kInfo, &run>};
}  // namespace

}  // namespace macd_rsi

}  // namespace velmoric::strategies::composite
