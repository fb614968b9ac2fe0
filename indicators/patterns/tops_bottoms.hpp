// Reversal patterns on consecutive pivots, each marked on the bar that breaks
// its neckline: +1 for bottoms (bullish), -1 for tops (bearish).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "indicators/internal/error.hpp"

namespace velmoric::indicators::patterns {

// Two consecutive troughs of lows (peaks of highs) at least min_separation
// bars apart whose prices differ by at most `tolerance` of the first.
// Defaults: tolerance 0.03, min_separation 10, lookaround 2.
Result<Series> double_bottom(std::size_t opens_len, In highs, In lows, In closes,
                             std::optional<double> tolerance = std::nullopt,
                             std::optional<std::uint32_t> min_separation = std::nullopt,
                             std::optional<std::uint32_t> lookaround = std::nullopt);
Result<Series> double_top(std::size_t opens_len, In highs, In lows, In closes,
                          std::optional<double> tolerance = std::nullopt,
                          std::optional<std::uint32_t> min_separation = std::nullopt,
                          std::optional<std::uint32_t> lookaround = std::nullopt);

// Three consecutive pivots within `tolerance` of their mean, the middle one
// the most extreme; one kind per call.
Result<Series> triple_top_bottom(std::size_t opens_len, In highs, In lows, In closes, bool bottom, double tolerance,
                                 std::uint32_t min_separation, std::uint32_t lookaround);

// Tops on peaks of highs (-1, a later low under the neckline), inverse
// patterns on troughs of lows (+1, a later high over it); a positive deviation
// first zig-zag filters highs and lows. Closes count only for their length.
// Defaults: min_distance 5, tolerance 0.02, deviation 0.
Result<Series> head_and_shoulders(std::size_t opens_len, In highs, In lows, std::size_t closes_len,
                                  std::optional<std::uint32_t> min_distance = std::nullopt,
                                  std::optional<double> tolerance = std::nullopt,
                                  std::optional<double> deviation = std::nullopt);

}  // namespace velmoric::indicators::patterns
