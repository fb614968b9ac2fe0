/*
 * Variance stop strategy. run reads VarianceStopConfig from standard_deviation.hpp and checks the
 * period and multiplier. It computes the moving variance of the closes and hands it to
 * below_buy_above_sell, using the multiplier as an absolute variance level.
 * kPeriodMultiplierBounds from bounds.hpp gives the tuning ranges.
 */
#include "indicators/volatility/dispersion.hpp"
#include "strategies/registry/strategy_support.hpp"
#include "strategies/utils/level_signals.hpp"
#include "strategies/utils/strategy_checks.hpp"
#include "strategies/volatility/bounds.hpp"
#include "strategies/volatility/standard_deviation.hpp"

namespace velmoric::strategies::volatility::variance_stop {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<VarianceStopConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t period = *c->period;
  // The variance level itself, in squared price units.
  const double level = *c->multiplier;
  if (auto ok = validate({{outside(period, 2, 100), "Variance Stop period must be between 2 and 100"},
                          {outside(level, 0.1, 10.0), "Variance Stop multiplier must be between 0.1 and 10.0"}});
      !ok)
    return std::unexpected(std::move(ok.error()));

  auto var = indicators::volatility::variance(input.closes, indicators::volatility::VarianceConfig{period});
  if (!var) return std::unexpected(StrategyError(std::move(var.error())));
  // Example with multiplier 2.0: a window deviation of 1.2 means a variance of 1.44, which buys. A
  // deviation of 1.5 means 2.25, which sells.
  return signals::below_buy_above_sell(*var, input.closes.size(), level, level, period);
}

namespace {
// The description names the multiplier, but run compares it directly with the variance.
constexpr StrategyInfo kInfo{
    "variance_stop", "Variance Stop Strategy", "volatility", timeframes::kIntraday,
    "Generates buy signals when variance is below multiplier and sell signals when it exceeds multiplier",
    kPeriodMultiplierBounds};
const Registrar kRegistrar{registration<VarianceStopConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::volatility::variance_stop
