// The distance of the close from a rolling least-squares forecast, in
// percent of the close: buys when it falls through the oversold level and
// sells when it rises through the overbought level.
#pragma once

#include <optional>

#include "strategies/registry/registration.hpp"
#include "strategies/trend/levels.hpp"

namespace velmoric::strategies::trend {

using ChandeForecastOscillatorConfig =
    PeriodLevelsConfig<"ChandeForecastOscillatorConfig", "Chande Forecast Oscillator Strategy configuration">;

namespace chande_forecast_oscillator {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace chande_forecast_oscillator

}  // namespace velmoric::strategies::trend
