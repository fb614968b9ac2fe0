// Breaks of the recent swing structure: the close crossing the last
// confirmed swing high or low, horizontally or along a trend line.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "indicators/internal/error.hpp"

namespace velmoric::indicators::patterns {

// +1 / -1 a break that follows the structure, +2 / -2 a break against it
// (bullish after lower highs and lower lows, bearish after higher ones).
// mode: "horizontal" (default, also any unknown text), "trendline" or
// "either", in any letter case. Defaults: lookaround 2, trendline_points 3.
Result<Series> break_of_structure(In highs, In lows, In closes, std::optional<std::uint32_t> lookaround = std::nullopt,
                                  std::optional<std::string_view> mode = std::nullopt,
                                  std::optional<std::uint32_t> trendline_points = std::nullopt);

}  // namespace velmoric::indicators::patterns
