// Market breadth from the numbers of advancing and declining issues per bar.
#pragma once

#include "indicators/internal/error.hpp"

namespace velmoric::indicators::market {

// A running count that rises by one on every bar with more advances than
// declines and falls by one on every bar with more declines; bars that tie
// or hold a NaN leave it unchanged. Over the shorter series.
Series advance_decline_line(In advances, In declines);

// The 19-bar minus the 39-bar EMA of advances minus declines, from bar 38
// on. Needs at least 39 finite bars of equal length.
Result<Series> mcclellan_oscillator(In advances, In declines);

}  // namespace velmoric::indicators::market
