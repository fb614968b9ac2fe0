/*
 * Runs the Williams %R strategy on its -100 to 0 scale. It reads period and thresholds, validates
 * them, gathers period + 1 price bars and computes %R. An indicator error is forwarded, and
 * otherwise the line goes to the shared level-crossing helper. The namespace-scope Registrar links
 * run with WilliamsRConfig, the info and the bounds.
 */
#include "strategies/momentum/williams_r.hpp"

#include "indicators/momentum/williams_r.hpp"
#include "strategies/registry/strategy_support.hpp"
#include "strategies/utils/level_signals.hpp"
#include "strategies/utils/strategy_checks.hpp"

namespace velmoric::strategies::momentum::williams_r {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<WilliamsRConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t period = *c->period;
  const double overbought = *c->overbought, oversold = *c->oversold;
  // Thresholds are checked on the negative scale. The defaults -80 and -20 pass, while a positive
  // threshold such as 20 fails the range rule.
  if (auto ok = validate({{outside(period, 2, 100), "Williams %R period must be between 2 and 100"},
                          {outside(oversold, -100.0, 0.0) || outside(overbought, -100.0, 0.0),
                           "Williams %R thresholds must be between -100 and 0"},
                          {oversold >= overbought, "Williams %R oversold must be less than overbought"}});
      !ok)
    return std::unexpected(std::move(ok.error()));

  // With the default period of 14, at least 15 bars are required.
  auto b = price_bars(input, std::size_t{period} + 1, "Insufficient data for Williams %R strategy");
  if (!b) return std::unexpected(std::move(b.error()));
  auto line = indicators::momentum::williams_r(b->highs, b->lows, b->closes, period);
  // The indicator reports failure through its own result type, whose error is wrapped in a
  // StrategyError.
  if (!line) return std::unexpected(StrategyError(std::move(line.error())));
  return signals::rising_buy_falling_sell(*line, b->closes.size(), oversold, overbought);
}

namespace {
// The oversold range (-90 to -70) lies wholly below the overbought range (-30 to -10), so sampled
// pairs always satisfy oversold < overbought.
constexpr std::string_view kBounds = R"([
	{"param_name": "period", "min": 5.0, "max": 20.0, "step": 1.0},
	{"param_name": "oversold", "min": -90.0, "max": -70.0, "step": 1.0},
	{"param_name": "overbought", "min": -30.0, "max": -10.0, "step": 1.0}
])";
constexpr StrategyInfo kInfo{
    "williams_r", "Williams %R Momentum Strategy", "momentum", timeframes::kIntraday,
    "Generates buy signals when Williams %R crosses above oversold level and sell signals when Williams %R "
    "crosses below overbought level",
    kBounds};
const Registrar kRegistrar{registration<WilliamsRConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::momentum::williams_r
