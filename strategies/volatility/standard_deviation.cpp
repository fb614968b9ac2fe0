/*
 * Standard deviation strategy. run checks the period and threshold and computes the moving
 * standard deviation of the closes. It then passes that series to below_buy_above_sell, using the
 * same threshold as both the buy and the sell level. The level is in price units, so a given
 * threshold suits series of a similar price scale only.
 */
#include "strategies/volatility/standard_deviation.hpp"

#include "indicators/volatility/dispersion.hpp"
#include "strategies/registry/strategy_support.hpp"
#include "strategies/utils/level_signals.hpp"
#include "strategies/utils/strategy_checks.hpp"

namespace velmoric::strategies::volatility::standard_deviation {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<StandardDeviationConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t period = *c->period;
  const double threshold = *c->threshold;
  if (auto ok = validate({{outside(period, 2, 100), "Standard Deviation period must be between 2 and 100"},
                          {outside(threshold, 0.1, 10.0), "Standard Deviation threshold must be between 0.1 and 10.0"}});
      !ok)
    return std::unexpected(std::move(ok.error()));

  auto sd = indicators::volatility::moving_standard_deviation(input.closes, indicators::volatility::MSTDConfig{period});
  // A failure in the deviation indicator is wrapped in a StrategyError and returned instead of
  // signals.
  if (!sd) return std::unexpected(StrategyError(std::move(sd.error())));
  // Example with threshold 2.0: a window deviation of 1.5 buys and 2.5 sells.
  return signals::below_buy_above_sell(*sd, input.closes.size(), threshold, threshold, period);
}

namespace {
// Tuning ranges for the optimiser. They are narrower than the 2..100 and 0.1..10.0 limits that run
// accepts.
constexpr std::string_view kBounds = R"([
		{"param_name": "period", "min": 5.0, "max": 50.0, "step": 1.0},
		{"param_name": "threshold", "min": 1.0, "max": 5.0, "step": 0.1}
	])";
constexpr StrategyInfo kInfo{
    "standard_deviation", "Standard Deviation Strategy", "volatility", timeframes::kIntraday,
    "Generates buy signals when standard deviation is below threshold and sell signals when it exceeds threshold",
    kBounds};
const Registrar kRegistrar{registration<StandardDeviationConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::volatility::standard_deviation
