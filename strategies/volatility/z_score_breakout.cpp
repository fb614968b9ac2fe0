/*
 * Turns the closes into a z-score series and emits crossing signals from it. run reads the config,
 * checks both periods and the threshold, then takes a moving standard deviation over std_period
 * and a simple average over mean_period. Each close's distance from the mean is divided by the
 * deviation, and that series goes to the shared crossing helper with +threshold as the buy level
 * and -threshold as the sell level. kRegistrar is built at static initialisation from the config
 * type, kInfo and run.
 */
#include "strategies/volatility/z_score_breakout.hpp"

#include <algorithm>

#include "indicators/internal/primitives.hpp"
#include "indicators/volatility/dispersion.hpp"
#include "strategies/registry/strategy_support.hpp"
#include "strategies/utils/level_signals.hpp"
#include "strategies/utils/strategy_checks.hpp"

namespace velmoric::strategies::volatility::z_score_breakout {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<ZScoreConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t mean_period = *c->mean_period, std_period = *c->std_period;
  const double threshold = *c->threshold;
  // Written as !(threshold > 0.0) so that a NaN threshold is rejected along with zero and negative
  // values.
  if (auto ok = validate({{outside(mean_period, 2, 100), "Mean period must be between 2 and 100"},
                          {outside(std_period, 2, 100), "Std period must be between 2 and 100"},
                          {!(threshold > 0.0), "Threshold must be positive"}});
      !ok)
    return std::unexpected(std::move(ok.error()));

  const auto closes = input.closes;
  const std::size_t n = closes.size(), longest = std::max(mean_period, std_period);
  // n equal to longest passes and yields exactly one scored bar.
  if (n < longest)
    return std::unexpected(StrategyError::insufficient_data("Insufficient data for Z-Score Breakout strategy"));
  // The deviation refuses non-finite closes, so the mean is taken of finite
  // ones only.
  auto dev = indicators::volatility::moving_standard_deviation(closes, indicators::volatility::MSTDConfig{std_period});
  if (!dev) return std::unexpected(StrategyError(std::move(dev.error())));
  const auto mean = indicators::internal::sma(closes, mean_period);

  // 0 where either window is not yet full or the deviation is 0, so a
  // crossing after such a bar is measured from 0.
  indicators::Series z(n, 0.0);
  // The first bar where both windows are full is longest - 1. With a mean period of 20 and a std
  // period of 10, scoring starts at index 19.
  for (std::size_t i = longest - 1; i < n; ++i)
    if ((*dev)[i] > 0.0) z[i] = (closes[i] - mean[i]) / (*dev)[i];
  return signals::rising_buy_falling_sell(z, n, threshold, -threshold, longest - 1);
}

namespace {
// These ranges are narrower than what run accepts: periods 5–50 against 2–100, and threshold 1–3.
constexpr std::string_view kBounds = R"([
		{"param_name": "meanPeriod", "min": 5.0, "max": 50.0, "step": 1.0},
		{"param_name": "stdPeriod", "min": 5.0, "max": 50.0, "step": 1.0},
		{"param_name": "threshold", "min": 1.0, "max": 3.0, "step": 0.1}
	])";
constexpr StrategyInfo kInfo{
    "z_score_breakout", "Z-Score Breakout Strategy", "volatility", timeframes::kHourlyToDaily,
    "Generates buy signals when z-score crosses over positive threshold and sell signals when z-score crosses under "
    "negative threshold",
    kBounds};
const Registrar kRegistrar{registration<ZScoreConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::volatility::z_score_breakout
