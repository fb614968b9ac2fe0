// Buys when the positive vortex line crosses above the negative one and
// sells when it crosses below.
#pragma once

#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::trend {

using VortexConfig = config::PeriodConfig<"VortexConfig", 14, "Vortex Strategy configuration">;

namespace vortex {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace vortex

}  // namespace velmoric::strategies::trend
