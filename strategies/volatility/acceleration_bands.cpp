/*
 * Reads the period and multiplier, rejects out-of-range values, builds acceleration bands from
 * highs, lows and closes, and turns the close's crossings of them into signals. Config failures
 * and indicator failures both return as the unexpected side of the result, the indicator's wrapped
 * in StrategyError.
 */
#include "strategies/volatility/acceleration_bands.hpp"

#include "indicators/volatility/bands.hpp"
#include "strategies/registry/strategy_support.hpp"
#include "strategies/utils/level_signals.hpp"
#include "strategies/utils/strategy_checks.hpp"
#include "strategies/volatility/bounds.hpp"

namespace velmoric::strategies::volatility::acceleration_bands {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<AccelerationBandsConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t period = *c->period;
  const double multiplier = *c->multiplier;
  // These ranges are looser than the tuning ranges in kPeriodMultiplierBounds, so hand-set values
  // outside those tuning ranges still run.
  if (auto ok = validate({{outside(period, 2, 100), "Acceleration Bands period must be between 2 and 100"},
                          {outside(multiplier, 0.1, 10.0), "Acceleration Bands multiplier must be between 0.1 and 10.0"}});
      !ok)
    return std::unexpected(std::move(ok.error()));

  const auto closes = input.closes;
  auto bands = indicators::volatility::acceleration_bands(or_closes(input.highs, input), or_closes(input.lows, input),
                                                          closes, period, multiplier);
  if (!bands) return std::unexpected(StrategyError(std::move(bands.error())));
  const signals::Line lower = bands->lower, upper = bands->upper;
  // The period is passed as the warm-up before any test runs. Buying a crossunder of the lower
  // band and selling a crossover of the upper band is what makes the strategy contrarian.
  return signals::buy_first(
      closes.size(), period, [&](std::size_t i) { return signals::crossunder(closes, lower, i); },
      [&](std::size_t i) { return signals::crossover(closes, upper, i); });
}

namespace {
// The anonymous namespace keeps kInfo and kRegistrar private to this file, so every strategy file
// can reuse the same names.
constexpr StrategyInfo kInfo{
    "acceleration_bands", "Acceleration Bands Strategy", "volatility", timeframes::kIntraday,
    "Generates buy signals when price crosses under lower band and sell signals when price crosses over upper band",
    kPeriodMultiplierBounds};
const Registrar kRegistrar{registration<AccelerationBandsConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::volatility::acceleration_bands
