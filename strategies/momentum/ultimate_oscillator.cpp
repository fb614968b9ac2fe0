/*
 * Runs the Ultimate Oscillator strategy. It reads three periods and two thresholds, requires the
 * periods to be strictly ascending and oversold to lie below overbought, and gathers enough price
 * bars. It then feeds the oscillator line to the shared level-crossing helper for buy and sell
 * signals. The namespace-scope Registrar links run, the config type, the descriptive info and the
 * parameter bounds.
 */
#include "strategies/momentum/ultimate_oscillator.hpp"

#include <algorithm>

#include "indicators/momentum/ultimate_oscillator.hpp"
#include "strategies/registry/strategy_support.hpp"
#include "strategies/utils/level_signals.hpp"
#include "strategies/utils/strategy_checks.hpp"

namespace velmoric::strategies::momentum::ultimate_oscillator {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<UltimateOscillatorConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t p1 = *c->period1, p2 = *c->period2, p3 = *c->period3;
  const double overbought = *c->overbought, oversold = *c->oversold;
  // The defaults 7 < 14 < 28 and 30 < 70 pass every check. Periods 7, 14, 14 fail the ascending
  // rule, and oversold 70 with overbought 70 fails the last one.
  if (auto ok = validate(
          {{outside(p1, 2, 100) || outside(p2, 2, 100) || outside(p3, 2, 100),
            "Ultimate Oscillator periods must be between 2 and 100"},
           {p1 >= p2 || p2 >= p3, "Ultimate Oscillator periods must be in ascending order"},
           {outside(oversold, 0.0, 100.0) || outside(overbought, 0.0, 100.0),
            "Ultimate Oscillator thresholds must be between 0 and 100"},
           {oversold >= overbought, "Ultimate Oscillator oversold must be less than overbought"}});
      !ok)
    return std::unexpected(std::move(ok.error()));

  // The bar requirement is the longest period plus one, so the defaults need 28 + 1 = 29 bars. The
  // max is taken over uint32 values, then widened.
  auto b = price_bars(input, std::size_t{std::max({p1, p2, p3})} + 1,
                      "Insufficient data for Ultimate Oscillator strategy");
  if (!b) return std::unexpected(std::move(b.error()));
  // This indicator returns its line directly, so unlike Williams %R there is no indicator error to
  // forward.
  const auto line = indicators::momentum::ultimate_oscillator(
      b->highs, b->lows, b->closes, indicators::momentum::UltimateOscillatorIndicatorConfig{p1, p2, p3});
  // The signal length is taken from the closes.
  return signals::rising_buy_falling_sell(line, b->closes.size(), oversold, overbought);
}

namespace {
// The oversold range (10 to 40) and the overbought range (60 to 90) never overlap, so any pair
// drawn from them passes the oversold-below-overbought check.
constexpr std::string_view kBounds = R"([
	{"param_name": "period1", "min": 5.0, "max": 10.0, "step": 1.0},
	{"param_name": "period2", "min": 10.0, "max": 20.0, "step": 1.0},
	{"param_name": "period3", "min": 20.0, "max": 40.0, "step": 1.0},
	{"param_name": "oversold", "min": 10.0, "max": 40.0, "step": 5.0},
	{"param_name": "overbought", "min": 60.0, "max": 90.0, "step": 5.0}
])";
constexpr StrategyInfo kInfo{
    "ultimate_oscillator", "Ultimate Oscillator Momentum Strategy", "momentum", timeframes::kIntraday,
    "Generates buy signals when UO crosses above oversold level and sell signals when UO crosses below "
    "overbought level",
    kBounds};
const Registrar kRegistrar{registration<UltimateOscillatorConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::momentum::ultimate_oscillator
