// Buys when a fast Kaufman adaptive average moves from below a slow one to
// above it and sells on the opposite move; a small band around the slow
// average counts as neither side, so a touch is not a cross.
#pragma once

#include <optional>

#include "strategies/registry/registration.hpp"
#include "strategies/trend/common.hpp"

namespace velmoric::strategies::trend {

using DualKamaCrossoverConfig =
    FastSlowConfig<"DualKamaCrossoverConfig", "Dual KAMA crossover configuration", 5, 20>;

namespace dual_kama_crossover {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace dual_kama_crossover

}  // namespace velmoric::strategies::trend
