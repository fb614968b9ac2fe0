// Buys when the absolute price oscillator (fast minus slow EMA of the
// closes) rises through zero and sells when it falls through zero.
#pragma once

#include <optional>

#include "strategies/registry/registration.hpp"
#include "strategies/trend/common.hpp"

namespace velmoric::strategies::trend {

using AbsolutePriceOscillatorConfig =
    FastSlowConfig<"AbsolutePriceOscillatorConfig", "Absolute Price Oscillator Strategy configuration", 10, 20>;

namespace absolute_price_oscillator {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace absolute_price_oscillator

}  // namespace velmoric::strategies::trend
