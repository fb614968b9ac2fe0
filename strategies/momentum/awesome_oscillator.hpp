// Buys when the Awesome Oscillator of the bar midpoints crosses above zero
// and sells when it crosses below. The configuration record is the
// indicator's own.
#pragma once

#include <optional>

#include "indicators/momentum/awesome_oscillator.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::momentum {

using indicators::momentum::AwesomeOscillatorConfig;

namespace awesome_oscillator {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace awesome_oscillator

}  // namespace velmoric::strategies::momentum
