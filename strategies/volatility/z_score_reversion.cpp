/*
 * Buys while the z-score of the closes sits below -threshold and sells while it sits above
 * +threshold, using a single window for both mean and deviation. The z-score comes whole from the
 * indicator, and run only reads the config, validates it and passes the series to the level
 * helper.
 */
#include "indicators/volatility/dispersion.hpp"
#include "strategies/registry/strategy_support.hpp"
#include "strategies/utils/level_signals.hpp"
#include "strategies/utils/strategy_checks.hpp"
#include "strategies/volatility/z_score_breakout.hpp"

namespace velmoric::strategies::volatility::z_score_reversion {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<ZScoreReversionConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t period = *c->period;
  const double threshold = *c->threshold;
  // The threshold may be up to 10.0, but kBounds offers at most 5.0.
  if (auto ok = validate({{outside(period, 2, 100), "Z-Score Reversion period must be between 2 and 100"},
                          {outside(threshold, 0.1, 10.0), "Z-Score Reversion threshold must be between 0.1 and 10.0"}});
      !ok)
    return std::unexpected(std::move(ok.error()));

  // No length check is made here first. Any error from the indicator is passed up wrapped as a
  // StrategyError.
  auto z = indicators::volatility::z_score(input.closes, indicators::volatility::ZScoreIndicatorConfig{period});
  if (!z) return std::unexpected(StrategyError(std::move(z.error())));
  // Signals can begin at index period, so a period of 20 leaves bars 0–19 at 0.
  return signals::below_buy_above_sell(*z, input.closes.size(), -threshold, threshold, period);
}

namespace {
constexpr std::string_view kBounds = R"([
		{"param_name": "period", "min": 5.0, "max": 50.0, "step": 1.0},
		{"param_name": "threshold", "min": 0.1, "max": 5.0, "step": 0.1}
	])";
constexpr StrategyInfo kInfo{
    "z_score_reversion", "Z-Score Reversion Strategy", "volatility", timeframes::kIntraday,
    "Generates buy signals when z-score is below negative threshold and sell signals when it exceeds positive "
    "threshold",
    kBounds};
const Registrar kRegistrar{registration<ZScoreReversionConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::volatility::z_score_reversion
