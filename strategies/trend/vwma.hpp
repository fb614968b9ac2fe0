// Buys when the close crosses above its volume-weighted moving average and
// sells when it crosses below.
#pragma once

#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::trend {

using VwmaConfig = config::PeriodConfig<"VwmaConfig", 20, "VWMA Strategy configuration">;

namespace vwma {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace vwma

}  // namespace velmoric::strategies::trend
