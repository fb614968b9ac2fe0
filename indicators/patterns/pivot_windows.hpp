// Formations drawn through every swing high and every swing low (order-1
// pivots) of a trailing window: broadening ranges, parallel channels and
// rectangles. Each bar i is tested against the lines through the pivots p with
// i - lookback < p < i, and a close crosses a line when close[i - 1] and
// close[i] lie on either side of the line's value at bar i. +1 marks an upward
// breakout, -1 a downward one. The only error is a length mismatch of highs
// (1), lows (2) or closes (3) against the opens.
#pragma once

#include <cstddef>
#include <cstdint>

#include "indicators/internal/error.hpp"

namespace velmoric::indicators::patterns {

// The upper line rises and the lower one falls, each by more than
// `tolerance` relative to its mean price.
Result<Series> broadening(std::size_t opens_len, In highs, In lows, In closes, std::uint32_t min_points,
                          double tolerance, std::uint32_t lookback);

// Both lines rise (or both fall) by more than `min_slope` relative to their
// means, with relative slopes within `parallelism_tolerance` of the steeper
// one; a rising channel breaks up, a falling one down.
Result<Series> channels(std::size_t opens_len, In highs, In lows, In closes, std::uint32_t min_points,
                        double min_slope, double parallelism_tolerance, std::uint32_t lookback);

// Two flat lines at least `min_spread` apart (relative to the lower one),
// broken in the direction of the close's change over the `trend_bars` bars
// before the window, when that change exceeds `min_trend`.
Result<Series> rectangle(std::size_t opens_len, In highs, In lows, In closes, std::uint32_t min_points,
                         double slope_tolerance, double min_spread, std::uint32_t lookback,
                         std::uint32_t trend_bars, double min_trend);

}  // namespace velmoric::indicators::patterns
