// Buys when the fast simple average of the closes crosses above the slow one
// and sells when it crosses below.
#pragma once

#include <optional>

#include "strategies/registry/registration.hpp"
#include "strategies/trend/common.hpp"

namespace velmoric::strategies::trend {

using MaCrossoverConfig = FastSlowConfig<"MaCrossoverConfig", "Moving Average Crossover configuration", 5, 20>;

namespace ma_crossover {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace ma_crossover

}  // namespace velmoric::strategies::trend
