/*
 * Reads the momentum period and the two levels, checks the period range and the number of closes,
 * then computes the momentum index over the closes. It passes the index, together with the period,
 * to the contrarian crossing helper, which buys on a fall through oversold and sells on a rise
 * through overbought. Errors return early.
 */
#include "strategies/momentum/momentum.hpp"

#include "indicators/momentum/momentum_index.hpp"
#include "strategies/registry/strategy_support.hpp"
#include "strategies/utils/level_signals.hpp"
#include "strategies/utils/strategy_checks.hpp"

namespace velmoric::strategies::momentum::momentum {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<MomentumConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t period = *c->period;
  if (auto ok = validate({{outside(period, 2, 100), "Momentum period must be between 2 and 100"}}); !ok)
    return std::unexpected(std::move(ok.error()));

  const auto& closes = input.closes;
  // Period closes suffice here: with the default 14, 14 closes pass.
  if (closes.size() < period)
    return std::unexpected(StrategyError::insufficient_data("Insufficient data for Momentum strategy"));
  const auto line = indicators::momentum::momentum_index(closes, period);
  // Unlike the CCI call, this one also hands the period to the helper.
  return signals::falling_buy_rising_sell(line, closes.size(), *c->oversold, *c->overbought, period);
}

namespace {
constexpr std::string_view kBounds = R"([
	{"param_name": "period", "min": 5.0, "max": 30.0, "step": 1.0},
	{"param_name": "overbought", "min": 60.0, "max": 90.0, "step": 5.0},
	{"param_name": "oversold", "min": 10.0, "max": 40.0, "step": 5.0}
])";
constexpr StrategyInfo kInfo{
    "momentum", "Momentum Trend", "momentum", timeframes::kIntraday,
    "Generates buy signals when momentum crosses below oversold level and sell signals when momentum crosses "
    "above overbought level",
    kBounds};
const Registrar kRegistrar{registration<MomentumConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::momentum::momentum
