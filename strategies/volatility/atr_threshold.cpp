/*
 * Buys bars whose high-low range is narrower than multiplier times the ATR and sells wider ones.
 * atr_line is shared with the volatility-threshold strategy and turns indicator failures into
 * StrategyError. run validates its config, takes the ATR line and compares it bar by bar with the
 * range.
 */
#include "strategies/volatility/atr_threshold.hpp"

#include "indicators/volatility/dispersion.hpp"
#include "strategies/registry/strategy_support.hpp"
#include "strategies/utils/level_signals.hpp"
#include "strategies/utils/strategy_checks.hpp"
#include "strategies/volatility/bounds.hpp"

namespace velmoric::strategies::volatility {

StrategyResult<indicators::Series> atr_line(const StrategyInput& input, std::uint32_t period) {
  auto atr = indicators::volatility::atr(or_closes(input.highs, input), or_closes(input.lows, input), input.closes,
                                         indicators::volatility::ATRConfig{period});
  if (!atr) return std::unexpected(StrategyError(std::move(atr.error())));
  // Only the ATR line is moved out; the rest of the indicator's result is dropped.
  return std::move(atr->atr_line);
}

namespace atr_threshold {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<AtrThresholdConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t period = *c->period;
  const double multiplier = *c->multiplier;
  if (auto ok = validate({{outside(period, 2, 100), "ATR Threshold period must be between 2 and 100"},
                          {outside(multiplier, 0.1, 10.0), "ATR Threshold multiplier must be between 0.1 and 10.0"}});
      !ok)
    return std::unexpected(std::move(ok.error()));

  auto atr = atr_line(input, period);
  if (!atr) return std::unexpected(std::move(atr.error()));
  // The library has matched the three lengths.
  const auto highs = or_closes(input.highs, input), lows = or_closes(input.lows, input);
  const auto& line = *atr;
  // Example: an ATR of 1.5 with multiplier 2 gives 3. A range of 2.5 buys, 3.5 sells, and exactly
  // 3 meets neither test.
  return signals::buy_first(
      input.closes.size(), period, [&](std::size_t i) { return line[i] * multiplier > highs[i] - lows[i]; },
      [&](std::size_t i) { return line[i] * multiplier < highs[i] - lows[i]; });
}

namespace {
constexpr StrategyInfo kInfo{"atr_threshold", "ATR Threshold Strategy", "volatility", timeframes::kIntraday,
                             "Generates signals based on ATR threshold comparison with price range",
                             kPeriodMultiplierBounds};
const Registrar kRegistrar{registration<AtrThresholdConfig, kInfo, &run>};
}  // namespace

}  // namespace atr_threshold

}  // namespace velmoric::strategies::volatility
