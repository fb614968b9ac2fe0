// The side of the bar's pivot, the mean of its high, low and close, on
// which the close stands, on every bar after the warm-up.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::trend {

// Only `period` takes part in a run; the other two are read and published.
struct PivotPointsConfig {
  std::optional<std::uint32_t> period;
  std::optional<std::uint32_t> period_high;
  std::optional<std::uint32_t> period_low;

  static constexpr auto spec() {
    using R = PivotPointsConfig;
    return config::record<R>("PivotPointsConfig", "Pivot Points Strategy configuration",
                             config::field("period", &R::period, 20u), config::field("periodHigh", &R::period_high, 20u),
                             config::field("periodLow", &R::period_low, 20u));
  }
};

namespace pivot_points {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace pivot_points

}  // namespace velmoric::strategies::trend
