/*
 * Signals where a fast simple average of the closes crosses a slow one. run checks both periods,
 * requires slow closes and passes the closes through require_finite before any average is built.
 * It then computes both averages and hands them to the shared crossing helper with the slow period
 * as its warmup.
 */
#include "strategies/trend/ma_crossover.hpp"

#include "indicators/internal/primitives.hpp"
#include "strategies/utils/level_signals.hpp"

namespace velmoric::strategies::trend::ma_crossover {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_trend_config<MaCrossoverConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t fast = *c->values.fast_period, slow = *c->values.slow_period;
  if (auto ok = validate_given(c->given, {{outside(fast, 2, 100), "Fast MA period must be between 2 and 100"},
                                          {outside(slow, 2, 200), "Slow MA period must be between 2 and 200"}});
      !ok)
    return std::unexpected(std::move(ok.error()));

  const auto& closes = input.closes;
  if (auto ok = require_bars(closes.size(), slow, "Insufficient data for MA Crossover strategy"); !ok)
    return std::unexpected(std::move(ok.error()));
  if (auto ok = require_finite(closes); !ok) return std::unexpected(std::move(ok.error()));

  const auto fast_line = indicators::internal::sma(closes, fast);
  const auto slow_line = indicators::internal::sma(closes, slow);
  // The warmup is slow, 20 with the defaults, and the slow average fills both line positions, as
  // lin_reg_channel and macd do with their single line.
  return signals::line_crossings(fast_line, slow_line, slow_line, closes.size(), slow);
}

namespace {
constexpr std::string_view kBounds = R"([
	{"param_name": "fastPeriod", "min": 3.0, "max": 10.0, "step": 1.0},
	{"param_name": "slowPeriod", "min": 10.0, "max": 50.0, "step": 1.0}
])";
constexpr StrategyInfo kInfo{
    "ma_crossover", "Moving Average Crossover Information", "trend", timeframes::kHourlyToDaily,
    "Generates buy signals when fast MA crosses above slow MA and sell signals when fast MA crosses below slow MA",
    kBounds};
const Registrar kRegistrar{registration<MaCrossoverConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::trend::ma_crossover
