/*
 * Registers the MACD and RSI rule a second time, under its own id, name, texts and label, reading
 * the same RsiMacdConfig.
 */
#include "strategies/composite/rsi_macd.hpp"

#include "strategies/registry/strategy_support.hpp"

namespace velmoric::strategies::composite::rsi_macd {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  // "RSI MACD" appears only in the too-few-closes message.
  return macd_rsi_signals(input, config, "RSI MACD");
}

namespace {
// The same ranges as the MACD + RSI registration, listed with the RSI settings first.
constexpr std::string_view kBounds = R"([
	{"param_name": "rsiPeriod", "min": 5.0, "max": 30.0, "step": 1.0},
	{"param_name": "rsiOversold", "min": 10.0, "max": 40.0, "step": 5.0},
	{"param_name": "rsiOverbought", "min": 60.0, "max": 90.0, "step": 5.0},
	{"param_name": "macdFastPeriod", "min": 5.0, "max": 20.0, "step": 1.0},
	{"param_name": "macdSlowPeriod", "min": 20.0, "max": 50.0, "step": 1.0},
	{"param_name": "macdSignalPeriod", "min": 5.0, "max": 20.0, "step": 1.0}
])";
constexpr StrategyInfo kInfo{"rsi_macd_confirmation", "RSI + MACD Confirmation", "composite", timeframes::kIntraday,
                             "RSI + MACD confirmation", kBounds};
// Uses RsiMacdConfig, so both registrations accept the same settings.
const Registrar kRegistrar{registration<RsiMacdConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::composite::rsi_macd
