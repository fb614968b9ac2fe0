// Buys while the weighted moving average of the closes rises and sells while
// it falls.
#pragma once

#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::trend {

using WmaMomentumConfig = config::PeriodConfig<"WmaMomentumConfig", 14, "WMA Momentum Strategy configuration">;

namespace wma_momentum {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace wma_momentum

}  // namespace velmoric::strategies::trend
