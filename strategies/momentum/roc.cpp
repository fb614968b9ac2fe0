/*
 * Reads and checks the ROC period and levels, and requires more closes than the period. It
 * computes the percent rate of change and maps level crossings into signals. An indicator failure
 * is wrapped into a StrategyError and returned early.
 */
#include "strategies/momentum/roc.hpp"

#include "indicators/momentum/price_rate_of_change.hpp"
#include "strategies/registry/strategy_support.hpp"
#include "strategies/utils/level_signals.hpp"
#include "strategies/utils/strategy_checks.hpp"

namespace velmoric::strategies::momentum::roc {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<RocConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t period = *c->period;
  const double overbought = *c->overbought, oversold = *c->oversold;
  // The defaults -10 and 10 pass, while a mirrored pair such as 10 and -10 fails the order check.
  if (auto ok = validate({{outside(period, 2, 100), "ROC period must be between 2 and 100"},
                          {oversold >= overbought, "ROC oversold must be less than overbought"}});
      !ok)
    return std::unexpected(std::move(ok.error()));

  const auto& closes = input.closes;
  // More closes than the period are required: 15 with the default 14.
  if (closes.size() <= period)
    return std::unexpected(StrategyError::insufficient_data("Insufficient data for ROC strategy"));
  auto line = indicators::momentum::price_rate_of_change(closes, period);
  if (!line) return std::unexpected(StrategyError(std::move(line.error())));
  // Here oversold is the buy level crossed upward and overbought the sell level crossed downward,
  // the reverse of CCI's contrarian helper.
  return signals::rising_buy_falling_sell(*line, closes.size(), oversold, overbought);
}

namespace {
constexpr std::string_view kBounds = R"([
	{"param_name": "period", "min": 5.0, "max": 50.0, "step": 1.0},
	{"param_name": "oversold", "min": -50.0, "max": -5.0, "step": 5.0},
	{"param_name": "overbought", "min": 5.0, "max": 50.0, "step": 5.0}
])";
constexpr StrategyInfo kInfo{
    "roc", "ROC Momentum Strategy", "momentum", timeframes::kIntraday,
    "Generates buy signals when ROC crosses above oversold level and sell signals when ROC crosses below "
    "overbought level",
    kBounds};
const Registrar kRegistrar{registration<RocConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::momentum::roc
