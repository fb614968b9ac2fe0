// Reversals read off a run of bars: an island left between two opposite
// gaps, and a bump away from a lead-in trend line that the close then runs
// back through. +1 bullish, -1 bearish; bar 0 is never marked. The only error
// is a length mismatch of highs (1), lows (2) or closes (3) against the opens.
#pragma once

#include <cstddef>
#include <cstdint>

#include "indicators/internal/error.hpp"

namespace velmoric::indicators::patterns {

// A gap (low above the previous high, or high below the previous low), then
// min_bars..max_bars bars, then a gap the other way that also clears the bar
// before the first gap. Each gap is measured from the latest opposite one.
Result<Series> island_reversal(std::size_t opens_len, In highs, In lows, std::size_t closes_len,
                               std::uint32_t min_bars, std::uint32_t max_bars);

// A line through the lead_in closes that start `lookback` bars before each
// bar, rising or falling by at least min_slope relative to their mean; the
// closes between the lead-in and the bar stray from it by at least
// bump_threshold of that mean, and the close crosses back through it: -1
// after a rising lead-in, +1 after a falling one. Reads the closes only.
Result<Series> bump_and_run(std::size_t opens_len, std::size_t highs_len, std::size_t lows_len, In closes,
                            std::uint32_t lead_in, double min_slope, double bump_threshold, std::uint32_t lookback);

}  // namespace velmoric::indicators::patterns
