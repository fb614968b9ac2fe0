// Formations that are not straight channels: cup and handle, rounding
// bottoms and tops, diamonds. +1 bullish, -1 bearish.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "indicators/internal/error.hpp"

namespace velmoric::indicators::patterns {

// A trough of lows (lookaround 5) between two rims min_duration / 2 bars
// wide, a handle of min_duration / 4 + 1 bars after the right rim, marked
// where a close clears the handle's high. Defaults: cup_depth 0.15,
// handle_retracement 0.3, min_duration 20.
Result<Series> cup_and_handle(std::size_t opens_len, In highs, In lows, In closes,
                              std::optional<double> cup_depth = std::nullopt,
                              std::optional<double> handle_retracement = std::nullopt,
                              std::optional<std::uint32_t> min_duration = std::nullopt);

// Curvature of a parabola through the last lookback + 1 closes, scaled by
// lookback^2 over the mean close; marked where the close crosses the
// midpoint of the window's first and last closes. One kind per call.
Result<Series> rounding(std::size_t opens_len, std::size_t highs_len, std::size_t lows_len, In closes, bool bottom,
                        double curvature_tolerance, std::uint32_t lookback);

// Pivots of the lookback window split in halves: the older half broadens,
// the newer one contracts; a top is marked (-1) on a breakout below the newer
// half's lower line by breakout_threshold, a bottom (+1) on one above its
// upper line. Both kinds come from one scan, as they share every window and
// line.
struct DiamondMarks {
  Series tops, bottoms;
};
Result<DiamondMarks> diamond(std::size_t opens_len, In highs, In lows, In closes, std::uint32_t min_points,
                             double tolerance, double breakout_threshold, std::uint32_t lookback);

}  // namespace velmoric::indicators::patterns
