/*
 * Registers the MACD line and signal crossing rule under the name macd_crossover. All computation
 * is delegated to the shared macd::run_lines, which this file supplies with its own config record,
 * so read failures name MacdCrossoverConfig, and with its own short-data text.
 */
#include "strategies/trend/macd.hpp"
#include "strategies/registry/strategy_support.hpp"

namespace velmoric::strategies::trend::macd_crossover {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  return macd::run_lines<MacdCrossoverConfig>(input, config, "Insufficient data for MACD Crossover strategy");
}

namespace {
constexpr std::string_view kBounds = R"([
	{"param_name": "fastPeriod", "min": 5.0, "max": 20.0, "step": 1.0},
	{"param_name": "slowPeriod", "min": 15.0, "max": 50.0, "step": 1.0},
	{"param_name": "signalPeriod", "min": 5.0, "max": 20.0, "step": 1.0}
])";
constexpr StrategyInfo kInfo{"macd_crossover", "MACD Crossover Trend", "trend", timeframes::kIntraday,
                             "Generates buy signals when MACD line crosses above signal line and sell signals when "
                             "MACD line crosses below signal line",
                             kBounds};
// A namespace-scope object built during static initialization, pairing MacdCrossoverConfig's
// record, kInfo and run in one registration.
const Registrar kRegistrar{registration<MacdCrossoverConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::trend::macd_crossover
