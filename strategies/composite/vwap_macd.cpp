/*
 * Flags bars where the close crosses its 14-bar moving VWAP and the MACD line crosses its signal
 * line in the same direction on that same bar. run reads the configuration, sizes the minimum
 * input, builds the VWAP and the MACD (passing back the MACD's own error), and lets
 * signals::buy_first apply the paired crossover and crossunder tests.
 */
#include "strategies/composite/vwap_macd.hpp"

#include <algorithm>

#include "indicators/momentum/macd.hpp"
#include "strategies/composite/frame.hpp"
#include "strategies/registry/strategy_support.hpp"
#include "strategies/utils/level_signals.hpp"
#include "strategies/utils/strategy_checks.hpp"

namespace velmoric::strategies::composite::vwap_macd {

namespace {
// The VWAP's window is fixed; it also bounds the minimum length from below.
constexpr std::uint32_t kVwapPeriod = 14;
constexpr std::string_view kLabel = "VWAP MACD";
}  // namespace

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<VwapMacdConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t slow = *c->macd_slow_period, signal = *c->macd_signal_period;

  auto bars = volume_series(input, kLabel, Lengths::All);
  if (!bars) return std::unexpected(std::move(bars.error()));
  const auto& closes = input.closes;
  const std::size_t n = closes.size();
  // The sum is taken in 64 bits so that two large periods cannot overflow, and the fast period
  // does not enter it. The defaults give max(26 + 9, 14) = 35 bars. The 14-bar VWAP keeps required
  // at 14 or more, so required - 1 never wraps.
  const std::uint64_t required = std::max(std::uint64_t{slow} + signal, std::uint64_t{kVwapPeriod});
  if (n < required) return std::unexpected(too_few(kLabel, required, n));

  const auto vwap = moving_vwap(*bars, kVwapPeriod);
  auto macd = indicators::momentum::macd(closes, indicators::momentum::MACDConfig{*c->macd_fast_period, slow, signal});
  // A MACD configuration failure ends the run after the VWAP has already been built.
  if (!macd) return std::unexpected(StrategyError(macd.error()));
  return signals::buy_first(
      n, required - 1,
      [&](std::size_t i) {
        return signals::crossover(closes, vwap, i) && signals::crossover(macd->macd, macd->signal, i);
      },
      [&](std::size_t i) {
        return signals::crossunder(closes, vwap, i) && signals::crossunder(macd->macd, macd->signal, i);
      });
}

namespace {
constexpr std::string_view kBounds = R"([
	{"param_name": "macdFastPeriod", "min": 5.0, "max": 20.0, "step": 1.0},
	{"param_name": "macdSlowPeriod", "min": 20.0, "max": 50.0, "step": 1.0},
	{"param_name": "macdSignalPeriod", "min": 5.0, "max": 20.0, "step": 1.0}
])";
constexpr StrategyInfo kInfo{"vwap_macd_momentum", "VWAP + MACD Momentum", "composite", timeframes::kIntraday,
                             "VWAP + MACD momentum", kBounds};
const Registrar kRegistrar{registration<VwapMacdConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::composite::vwap_macd
