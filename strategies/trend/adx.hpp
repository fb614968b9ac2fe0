// Buys or sells when the average directional index rises through its trend
// threshold, in the direction of the stronger directional indicator, and
// sells when it falls back below the threshold into a ranging market.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::trend {

struct ADXConfig {
  std::optional<std::uint32_t> period;
  std::optional<double> trend_threshold;

  static constexpr auto spec() {
    using R = ADXConfig;
    return config::record<R>("ADXConfig", "ADX Strategy configuration", config::field("period", &R::period, 14u),
                             config::field("trendThreshold", &R::trend_threshold, 25.0));
  }
};

namespace adx {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace adx

}  // namespace velmoric::strategies::trend
