#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "indicators/internal/error.hpp"

namespace velmoric::indicators::shared {

struct CointegrationIndicatorConfig {
  std::optional<std::uint32_t> period, beta_period;
  static constexpr auto spec() {
    using R = CointegrationIndicatorConfig;
    return config::record<R>("CointegrationConfig", "", config::field("period", &R::period, 20u),
                             config::field("betaPeriod", &R::beta_period, 60u));
  }
};

// The z-score, over windows of `period`, of the spread a - beta * b, where
// beta is the least-squares slope of a on b over windows of `betaPeriod`.
// Too short an input gives NaN throughout.
Result<Series> cointegration(In a, In b, const std::optional<CointegrationIndicatorConfig>& config = std::nullopt);

}  // namespace velmoric::indicators::shared
