/*
 * Projection oscillator strategy. run checks period and smooth and passes the highs, lows and
 * closes to the projection oscillator indicator. It then reads the smoothed line, spo_result, and
 * lets buy_first buy each bar above 70 and sell each bar below 30. An indicator failure is wrapped
 * in a StrategyError and returned instead of signals.
 */
#include "strategies/volatility/projection_oscillator.hpp"

#include "indicators/volatility/projection_oscillator.hpp"
#include "strategies/registry/strategy_support.hpp"
#include "strategies/utils/level_signals.hpp"
#include "strategies/utils/strategy_checks.hpp"

namespace velmoric::strategies::volatility::projection_oscillator {

namespace {
// Fixed levels on the oscillator's scale. The buy level lies above the sell level, so no bar can
// meet both tests.
constexpr double kBuyAbove = 70.0, kSellBelow = 30.0;
}  // namespace

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<ProjectionOscillatorConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t period = *c->period, smooth = *c->smooth;
  if (auto ok = validate({{outside(period, 2, 100), "Projection Oscillator period must be between 2 and 100"},
                          {outside(smooth, 2, 20), "Projection Oscillator smooth must be between 2 and 20"}});
      !ok)
    return std::unexpected(std::move(ok.error()));

  auto po = indicators::volatility::projection_oscillator(or_closes(input.highs, input), or_closes(input.lows, input),
                                                          input.closes, period, smooth);
  if (!po) return std::unexpected(StrategyError(std::move(po.error())));
  const auto& line = po->spo_result;
  // The start argument is period plus smooth, widened to size_t before the sum. With the defaults
  // 14 and 3 it is 17.
  return signals::buy_first(
      input.closes.size(), std::size_t{period} + smooth, [&](std::size_t i) { return line[i] > kBuyAbove; },
      [&](std::size_t i) { return line[i] < kSellBelow; });
}

namespace {
// Tuning ranges for the optimiser. They are narrower than the 2..100 and 2..20 limits that run
// accepts.
constexpr std::string_view kBounds = R"([
		{"param_name": "period", "min": 5.0, "max": 30.0, "step": 1.0},
		{"param_name": "smooth", "min": 2.0, "max": 10.0, "step": 1.0}
	])";
constexpr StrategyInfo kInfo{
    "projection_oscillator", "Projection Oscillator Strategy", "volatility", timeframes::kIntraday,
    "Generates buy signals when projection oscillator exceeds overbought level and sell signals when it falls below "
    "oversold level",
    kBounds};
const Registrar kRegistrar{registration<ProjectionOscillatorConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::volatility::projection_oscillator
