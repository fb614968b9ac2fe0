// Buys where the negative volume index climbs through its start level and
// sells where it falls through it. The period is checked but moves nothing.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::volume {

struct NegativeVolumeIndexConfig {
  std::optional<std::uint32_t> period;
  std::optional<double> start;

  static constexpr auto spec() {
    using R = NegativeVolumeIndexConfig;
    return config::record<R>("NegativeVolumeIndexConfig", "Negative Volume Index Strategy configuration",
                             config::field("period", &R::period, 14u), config::field("start", &R::start, 1000.0));
  }
};

namespace negative_volume_index {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace negative_volume_index

}  // namespace velmoric::strategies::volume
