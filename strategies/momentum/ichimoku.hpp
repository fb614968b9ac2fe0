// Buys when the close crosses above the top of the Ichimoku cloud and sells
// when it crosses below its bottom. The configuration record is the
// indicator's own.
#pragma once

#include <optional>

#include "indicators/momentum/ichimoku_cloud.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::momentum {

using indicators::momentum::IchimokuCloudConfig;

namespace ichimoku {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace ichimoku

}  // namespace velmoric::strategies::momentum
