// Signals where the SuperTrend direction flips: a buy on the bar it turns
// up, a sell on the bar it turns down.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::trend {

struct SuperTrendConfig {
  std::optional<std::uint32_t> period;
  std::optional<double> multiplier;

  static constexpr auto spec() {
    using R = SuperTrendConfig;
    return config::record<R>("SuperTrendConfig", "Super Trend Strategy configuration",
                             config::field("period", &R::period, 3u), config::field("multiplier", &R::multiplier, 3.0));
  }
};

namespace super_trend {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace super_trend

}  // namespace velmoric::strategies::trend
