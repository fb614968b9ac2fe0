// Buys where the ease of movement crosses above zero and sells where it
// crosses below. The closes take no part but to stand in for absent highs
// or lows.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::volume {

struct EaseOfMovementConfig {
  std::optional<std::uint32_t> period;

  static constexpr auto spec() {
    using R = EaseOfMovementConfig;
    return config::record<R>("EaseOfMovementConfig", "Ease of Movement Strategy configuration",
                             config::field("period", &R::period, 14u));
  }
};

namespace ease_of_movement {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace ease_of_movement

}  // namespace velmoric::strategies::volume
