/*
 * Reads a period and a level, checks both only when a configuration was given, and requires at
 * least period closes. The closes then go to the shared sides routine, with a level function that
 * returns the same configured number for every bar index.
 */
#include "strategies/trend/fibonacci_retracement.hpp"

#include "strategies/trend/common.hpp"
#include "strategies/trend/levels.hpp"

namespace velmoric::strategies::trend::fibonacci_retracement {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_trend_config<FibonacciRetracementConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t period = *c->values.period;
  const double level = *c->values.fib_level;
  // The period check allows 10 to 200, wider than the published 20 to 100. The level check allows
  // the whole range 0 to 1.
  if (auto ok = validate_given(c->given, {{outside(period, 10, 200), "Fibonacci period must be between 10 and 200"},
                                          {outside(level, 0.0, 1.0), "Fibonacci level must be between 0 and 1"}});
      !ok)
    return std::unexpected(std::move(ok.error()));

  const auto& closes = input.closes;
  if (auto ok = require_bars(closes.size(), period, "Insufficient data for Fibonacci Retracement strategy"); !ok)
    return std::unexpected(std::move(ok.error()));
  // The lambda ignores its bar index and captures level by reference. level outlives the call to
  // sides, so the reference stays valid.
  return sides(closes, period, [&](std::size_t) { return level; });
}

namespace {
// fibLevel is stepped by 0.05 from 0.236 upward, and eleven steps reach the 0.786 maximum.
constexpr std::string_view kBounds = R"([
	{"param_name": "period", "min": 20.0, "max": 100.0, "step": 5.0},
	{"param_name": "fibLevel", "min": 0.236, "max": 0.786, "step": 0.05}
])";
constexpr StrategyInfo kInfo{"fibonacci_retracement", "Fibonacci Retracement Trend", "trend", timeframes::kIntraday,
                             "Generates buy signals when price is above Fibonacci level and sell signals when price "
                             "is below Fibonacci level",
                             kBounds};
const Registrar kRegistrar{registration<FibonacciRetracementConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::trend::fibonacci_retracement
