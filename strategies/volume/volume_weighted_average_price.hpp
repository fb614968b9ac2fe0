// Buys where the close crosses over the session VWAP and sells where it
// crosses under.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::volume {

struct VolumeWeightedAveragePriceConfig {
  std::optional<std::uint32_t> period;

  static constexpr auto spec() {
    using R = VolumeWeightedAveragePriceConfig;
    return config::record<R>("VolumeWeightedAveragePriceConfig", "Volume Weighted Average Price Strategy configuration",
                             config::field("period", &R::period, 14u));
  }
};

namespace volume_weighted_average_price {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace volume_weighted_average_price

}  // namespace velmoric::strategies::volume
