// Levels of the smoothed projection oscillator: buys every bar above 70 and
// sells every bar below 30.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::volatility {

struct ProjectionOscillatorConfig {
  std::optional<std::uint32_t> period;
  std::optional<std::uint32_t> smooth;

  static constexpr auto spec() {
    using R = ProjectionOscillatorConfig;
    return config::record<R>("ProjectionOscillatorConfig", "Projection Oscillator Strategy configuration",
                             config::field("period", &R::period, 14u), config::field("smooth", &R::smooth, 3u));
  }
};

namespace projection_oscillator {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace projection_oscillator

}  // namespace velmoric::strategies::volatility
