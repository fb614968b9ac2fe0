/*
 * Runs the flag/pennant MACD continuation strategy. After reading the config with defaults and the
 * high/low series, it requires enough bars for the longer of the pole or the MACD warmup plus the
 * consolidation. A pattern value of 1 with a positive MACD histogram is a buy, and -1 with a
 * negative histogram is a sell. Checks start at the same `required` bar, and the strategy
 * registers itself through a static `Registrar`.
 */
#include "strategies/composite/flag_pennant_macd.hpp"

#include <algorithm>

#include "indicators/momentum/macd.hpp"
#include "indicators/patterns/converging.hpp"
#include "strategies/composite/frame.hpp"
#include "strategies/registry/strategy_support.hpp"
#include "strategies/utils/level_signals.hpp"
#include "strategies/utils/strategy_checks.hpp"

namespace velmoric::strategies::composite::flag_pennant_macd {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<FlagsPennantsMacdConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t pole = *c->pole_length, consolidation = *c->consolidation_bars;
  const std::uint32_t slow = *c->macd_slow_period, signal = *c->macd_signal_period;

  auto bars = price_series(input);
  if (!bars) return std::unexpected(std::move(bars.error()));
  const auto& closes = input.closes;
  const std::size_t n = closes.size();
  // With the defaults, pole 10, slow 26, signal 9 and consolidation 10 give max(10, 35) + 10 = 45
  // bars. This is both the minimum length and the first bar checked. The sums are done in 64 bits
  // so they cannot wrap.
  const std::uint64_t required = std::max(std::uint64_t{pole}, std::uint64_t{slow} + signal) + consolidation;
  if (n < required) return std::unexpected(too_few("Flag/Pennant + MACD", required, n));

  // The breakout threshold is passed to the detector as a fraction, with a default of 0.02.
  auto pattern = indicators::patterns::flags_pennants(n, bars->highs, bars->lows, closes, pole, consolidation,
                                                      *c->breakout_threshold);
  if (!pattern) return std::unexpected(StrategyError(pattern.error()));
  // The histogram's sign is the only MACD output the conditions read.
  auto macd = indicators::momentum::macd(closes, indicators::momentum::MACDConfig{*c->macd_fast_period, slow, signal});
  if (!macd) return std::unexpected(StrategyError(macd.error()));
  const auto& histogram = macd->histogram;
  return signals::buy_first(
      n, required, [&](std::size_t i) { return (*pattern)[i] == 1.0 && histogram[i] > 0.0; },
      [&](std::size_t i) { return (*pattern)[i] == -1.0 && histogram[i] < 0.0; });
}

namespace {
// Tuning ranges cover four of the seven config parameters; consolidationBars, breakoutThreshold
// and additionalBuffer keep their given or default values.
constexpr std::string_view kBounds = R"([
	{"param_name": "poleLength", "min": 5.0, "max": 20.0, "step": 1.0},
	{"param_name": "macdFastPeriod", "min": 5.0, "max": 20.0, "step": 1.0},
	{"param_name": "macdSlowPeriod", "min": 20.0, "max": 50.0, "step": 1.0},
	{"param_name": "macdSignalPeriod", "min": 5.0, "max": 20.0, "step": 1.0}
])";
constexpr StrategyInfo kInfo{"flag_pennant_macd_continuation", "Flag/Pennant + MACD Continuation", "composite",
                             timeframes::kIntraday, "Flag/Pennant + MACD continuation", kBounds};
const Registrar kRegistrar{registration<FlagsPennantsMacdConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::composite::flag_pennant_macd
