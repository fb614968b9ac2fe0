// Two-candle engulfing patterns, marked on the second bar: +1 bullish, -1
// bearish. Highs and lows only take part in the length check.
#pragma once

#include "indicators/internal/error.hpp"

namespace velmoric::indicators::patterns::engulfing {

Result<Series> bullish_engulfing(In opens, In highs, In lows, In closes);
Result<Series> bearish_engulfing(In opens, In highs, In lows, In closes);

}  // namespace velmoric::indicators::patterns::engulfing
