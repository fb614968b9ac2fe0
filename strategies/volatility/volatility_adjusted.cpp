/*
 * Volatility adjusted strategy. run checks period and target_volatility, takes the annualised
 * volatility of the closes with the period as the annualising scale, and hands it to
 * below_buy_above_sell with the target as both levels. Closes above the target sell and those
 * below buy.
 */
#include "strategies/volatility/volatility_adjusted.hpp"

#include "indicators/volatility/dispersion.hpp"
#include "strategies/registry/strategy_support.hpp"
#include "strategies/utils/level_signals.hpp"
#include "strategies/utils/strategy_checks.hpp"

namespace velmoric::strategies::volatility::volatility_adjusted {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<VolatilityAdjustedConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t period = *c->period;
  const double target = *c->target_volatility;
  if (auto ok = validate({{outside(period, 2, 252), "Volatility Adjusted period must be between 2 and 252"},
                          {outside(target, 0.01, 1.0), "Volatility Adjusted target_volatility must be between 0.01 and 1.0"}});
      !ok)
    return std::unexpected(std::move(ok.error()));

  // The period is also the number of periods a year: the scale, not the
  // window, which holds every return so far. A NaN volatility meets neither
  // level.
  const auto vol = indicators::volatility::annualized_volatility(input.closes, period);
  // Unlike the other indicators here, annualized_volatility returns its series directly, with no
  // error to pass on. Example with target 0.15: a volatility of 0.12 buys and 0.18 sells.
  return signals::below_buy_above_sell(vol, input.closes.size(), target, target, period);
}

namespace {
// The tuning range for period stops at 50, while run accepts up to 252; the tuning range for
// targetVolatility lies inside run's 0.01..1.0.
constexpr std::string_view kBounds = R"([
		{"param_name": "period", "min": 5.0, "max": 50.0, "step": 1.0},
		{"param_name": "targetVolatility", "min": 0.05, "max": 0.5, "step": 0.01}
	])";
constexpr StrategyInfo kInfo{
    "volatility_adjusted", "Volatility Adjusted Strategy", "volatility", timeframes::kIntraday,
    "Generates buy signals when annualized volatility is below target and sell signals when it exceeds target",
    kBounds};
const Registrar kRegistrar{registration<VolatilityAdjustedConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::volatility::volatility_adjusted
