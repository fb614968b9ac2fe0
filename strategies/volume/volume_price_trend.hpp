// Trades the volume price trend leaving a band around zero: up through
// +threshold buys, down through -threshold sells, each only when enough of
// its criteria hold (the crossing, and volume above its recent mean).
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::volume {

struct VolumePriceTrendConfig {
  std::optional<std::uint32_t> min_criteria_met;
  std::optional<double> vpt_threshold;

  static constexpr auto spec() {
    using R = VolumePriceTrendConfig;
    return config::record<R>("VolumePriceTrendConfig", "Volume Price Trend Strategy configuration",
                             config::field("minCriteriaMet", &R::min_criteria_met, 1u),
                             config::field("vptThreshold", &R::vpt_threshold, 0.1));
  }
};

namespace volume_price_trend {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace volume_price_trend

}  // namespace velmoric::strategies::volume
