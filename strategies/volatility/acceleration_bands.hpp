// Contrarian acceleration bands: buys when the close crosses under the lower
// band and sells when it crosses over the upper band.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::volatility {

struct AccelerationBandsConfig {
  std::optional<std::uint32_t> period;
  std::optional<double> multiplier;

  static constexpr auto spec() {
    using R = AccelerationBandsConfig;
    return config::record<R>("AccelerationBandsConfig", "Acceleration Bands Strategy configuration",
                             config::field("period", &R::period, 20u),
                             config::field("multiplier", &R::multiplier, 4.0));
  }
};

namespace acceleration_bands {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace acceleration_bands

}  // namespace velmoric::strategies::volatility
