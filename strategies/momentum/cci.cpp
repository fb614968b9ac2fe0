/*
 * Reads and checks the CCI settings, then obtains highs, lows and closes through price_bars, which
 * needs period + 1 bars. It computes CCI from the three series and turns crossings of the oversold
 * and overbought levels into contrarian signals. Errors from each stage return early unchanged.
 */
#include "strategies/momentum/cci.hpp"

#include "indicators/trend/direction.hpp"
#include "strategies/registry/strategy_support.hpp"
#include "strategies/utils/level_signals.hpp"
#include "strategies/utils/strategy_checks.hpp"

namespace velmoric::strategies::momentum::cci {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<CciConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t period = *c->period;
  const double overbought = *c->overbought, oversold = *c->oversold;
  // Oversold must lie strictly below overbought, so equal levels are rejected, as with both set to
  // 0.
  if (auto ok = validate({{outside(period, 2, 100), "CCI period must be between 2 and 100"},
                          {oversold >= overbought, "CCI oversold must be less than overbought"}});
      !ok)
    return std::unexpected(std::move(ok.error()));

  // With the default period 20, 21 bars are the fewest accepted.
  auto b = price_bars(input, std::size_t{period} + 1, "Insufficient data for CCI strategy");
  if (!b) return std::unexpected(std::move(b.error()));
  auto line = indicators::trend::cci(b->highs, b->lows, b->closes, period);
  if (!line) return std::unexpected(StrategyError(std::move(line.error())));
  // Oversold is passed first as the buy level and overbought second as the sell level.
  return signals::falling_buy_rising_sell(*line, b->closes.size(), oversold, overbought);
}

namespace {
constexpr std::string_view kBounds = R"([
	{"param_name": "period", "min": 10.0, "max": 30.0, "step": 1.0},
	{"param_name": "oversold", "min": -150.0, "max": -80.0, "step": 10.0},
	{"param_name": "overbought", "min": 80.0, "max": 150.0, "step": 10.0}
])";
constexpr StrategyInfo kInfo{
    "cci", "CCI Momentum Strategy", "momentum", timeframes::kIntraday,
    "Generates buy signals when CCI crosses below oversold level and sell signals when CCI crosses above "
    "overbought level",
    kBounds};
const Registrar kRegistrar{registration<CciConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::momentum::cci
