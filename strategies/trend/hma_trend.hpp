// Buys while the Hull average of the closes rises from one bar to the next
// and sells while it falls.
#pragma once

#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::trend {

using HmaTrendConfig = config::PeriodConfig<"HmaTrendConfig", 21, "HMA Trend Strategy configuration">;

namespace hma_trend {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace hma_trend

}  // namespace velmoric::strategies::trend
