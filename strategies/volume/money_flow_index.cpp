/*
 * Reads the money flow index in a contrarian way: buys where it falls through the oversold level
 * and sells where it rises through the overbought level. Bars come from volume_bars, the period
 * and both levels are validated, and the index is computed with the configured period. The
 * crossing helper used has its directions reversed compared with the trend-following volume
 * strategies.
 */
#include "strategies/volume/money_flow_index.hpp"

#include "indicators/volume/flow.hpp"
#include "strategies/registry/strategy_support.hpp"
#include "strategies/utils/level_signals.hpp"
#include "strategies/utils/strategy_checks.hpp"
#include "strategies/volume/shared.hpp"

namespace velmoric::strategies::volume::money_flow_index {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<MoneyFlowIndexConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t period = *c->period;
  const double oversold = *c->oversold, overbought = *c->overbought;
  auto b = volume_bars(input, "Money Flow Index");
  if (!b) return std::unexpected(std::move(b.error()));
  // The two levels share one error message. Each is checked against 0–100 on its own, and their
  // order is not checked.
  if (auto ok = validate({{outside(period, 5, 50), "Period must be between 5 and 50"},
                          {outside(oversold, 0.0, 100.0) || outside(overbought, 0.0, 100.0),
                           "MFI thresholds must be between 0 and 100"}});
      !ok)
    return std::unexpected(std::move(ok.error()));
  const std::size_t n = b->closes.size();
  // A series of exactly `period` bars is refused, so at least one bar remains after the warm-up.
  if (n <= period)
    return std::unexpected(StrategyError::insufficient_data("Insufficient data for Money Flow Index strategy"));
  // The configured period is the index's own, not only its warm-up.
  const auto mfi = indicators::volume::mfi(b->highs, b->lows, b->closes, b->volumes,
                                           indicators::volume::MFIConfig{period, std::nullopt});
  // With the defaults, a fall through 20 buys and a rise through 80 sells, from index period on.
  return signals::falling_buy_rising_sell(mfi, n, oversold, overbought, period);
}

namespace {
// The bounds keep oversold within 10–40 and overbought within 60–90, so oversold always stays
// below overbought.
constexpr std::string_view kBounds = R"([
	{"param_name": "period", "min": 5.0, "max": 50.0, "step": 1.0},
	{"param_name": "oversold", "min": 10.0, "max": 40.0, "step": 1.0},
	{"param_name": "overbought", "min": 60.0, "max": 90.0, "step": 1.0}
])";
constexpr StrategyInfo kInfo{
    "money_flow_index", "Money Flow Index", "volume", timeframes::kIntraday,
    "Generates buy signals when MFI crosses below oversold level, sell signals when MFI crosses above overbought "
    "level",
    kBounds};
const Registrar kRegistrar{registration<MoneyFlowIndexConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::volume::money_flow_index
