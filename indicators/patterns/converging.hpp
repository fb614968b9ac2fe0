// Breakouts from converging formations: triangles and wedges drawn through
// recent pivots, and flags and pennants after a strong pole. +1 bullish,
// -1 bearish.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "indicators/internal/error.hpp"

namespace velmoric::indicators::patterns {

// Lines through the last min_points pivots of the 120 bars before each bar;
// slopes compared in price units per bar. Defaults: min_points 4,
// tolerance 0.01, convergence_tolerance 0.001.
Result<Series> triangles(std::size_t opens_len, In highs, In lows, In closes,
                         std::optional<std::uint32_t> min_points = std::nullopt,
                         std::optional<double> tolerance = std::nullopt,
                         std::optional<double> convergence_tolerance = std::nullopt);

// Rising wedge (both lines rise, the lower one faster) breaks down, falling
// wedge (both fall, the upper one faster) breaks up; slopes relative to the
// pivots' mean price. Defaults: min_points 4 (at least 2), slope_tolerance
// 0.0001, lookback 120.
Result<Series> wedges(std::size_t opens_len, In highs, In lows, In closes,
                      std::optional<std::uint32_t> min_points = std::nullopt,
                      std::optional<double> slope_tolerance = std::nullopt,
                      std::optional<std::uint32_t> lookback = std::nullopt);

// A pole of pole_length + 1 bars, then a consolidation of
// consolidation_bars + 1 bars; marked on the first of the next four closes
// beyond the consolidation by breakout_threshold. Defaults: 10, 10, 0.02.
Result<Series> flags_pennants(std::size_t opens_len, In highs, In lows, In closes,
                              std::optional<std::uint32_t> pole_length = std::nullopt,
                              std::optional<std::uint32_t> consolidation_bars = std::nullopt,
                              std::optional<double> breakout_threshold = std::nullopt);

}  // namespace velmoric::indicators::patterns
