// Buys when Aroon Up crosses above the upper level and sells when Aroon Down
// crosses below the lower level.
#pragma once

#include <optional>

#include "strategies/registry/registration.hpp"
#include "strategies/trend/levels.hpp"

namespace velmoric::strategies::trend {

using AroonConfig = PeriodLevelsConfig<"AroonConfig", "Aroon Strategy configuration">;

namespace aroon {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace aroon

}  // namespace velmoric::strategies::trend
