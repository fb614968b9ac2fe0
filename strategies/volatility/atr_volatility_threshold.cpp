/*
 * Buys while the ATR lies below a fixed threshold and sells while it lies above, using the shared
 * atr_line. The threshold is in the instrument's price units, as the ATR is, so one value means
 * different things on differently priced symbols.
 */
#include "strategies/registry/strategy_support.hpp"
#include "strategies/utils/level_signals.hpp"
#include "strategies/utils/strategy_checks.hpp"
#include "strategies/volatility/atr_threshold.hpp"

namespace velmoric::strategies::volatility::atr_volatility_threshold {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<AtrVolatilityThresholdConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t period = *c->period;
  const double threshold = *c->volatility_threshold;
  if (auto ok = validate({{outside(period, 2, 100), "ATR Volatility Threshold period must be between 2 and 100"},
                          {outside(threshold, 0.1, 10.0),
                           "ATR Volatility Threshold volatility_threshold must be between 0.1 and 10.0"}});
      !ok)
    return std::unexpected(std::move(ok.error()));

  auto atr = atr_line(input, period);
  if (!atr) return std::unexpected(std::move(atr.error()));
  // The same threshold is passed as both the buy level and the sell level, so there is no band
  // between them; the period sets the warm-up.
  return signals::below_buy_above_sell(*atr, input.closes.size(), threshold, threshold, period);
}

namespace {
// Tuning covers only part of what validate accepts, which is 0.1 to 10.0 for the threshold.
constexpr std::string_view kBounds = R"([
		{"param_name": "period", "min": 5.0, "max": 50.0, "step": 1.0},
		{"param_name": "volatilityThreshold", "min": 0.4, "max": 4.0, "step": 0.05}
	])";
constexpr StrategyInfo kInfo{
    "atr_volatility_threshold", "ATR Volatility Threshold Strategy", "volatility", timeframes::kIntraday,
    "Generates buy signals when ATR is below threshold and sell signals when ATR exceeds threshold", kBounds};
const Registrar kRegistrar{registration<AtrVolatilityThresholdConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::volatility::atr_volatility_threshold
