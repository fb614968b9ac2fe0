// Rolling percentiles of each full window of `period` values (14 by default),
// at `percentage` percent (50 by default, clamped to the window's ends).
#pragma once

#include <cstdint>
#include <optional>

#include "indicators/internal/error.hpp"

namespace velmoric::indicators::momentum {

// Linear interpolation between the order statistics around
// period * percentage / 100 - 0.5.
Result<Series> percentile_linear_interpolation(In values, std::optional<std::uint32_t> period = std::nullopt,
                                               std::optional<double> percentage = std::nullopt);

// The order statistic of rank ceil(period * percentage / 100).
Result<Series> percentile_nearest_rank(In values, std::optional<std::uint32_t> period = std::nullopt,
                                       std::optional<double> percentage = std::nullopt);

}  // namespace velmoric::indicators::momentum
