#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "indicators/internal/error.hpp"

namespace velmoric::indicators::shared {

// The configuration of the Python percent_rank function, handed on as its
// period.
struct PercentRankIndicatorConfig {
  std::optional<std::uint32_t> period;
  static constexpr auto spec() {
    using R = PercentRankIndicatorConfig;
    return config::record<R>("PercentRankConfig", "", config::field("period", &R::period, 14u));
  }
};

// The share, in percent, of the `period` values before each value (14 by
// default; NaN ones skipped) that are less than or equal to it. The first
// `period` positions, NaN values and windows of NaN values alone give NaN.
Result<Series> percent_rank(In values, std::optional<std::uint32_t> period = std::nullopt);

}  // namespace velmoric::indicators::shared
