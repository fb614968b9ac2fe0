// Three-candle star reversals, marked on the third bar.
#pragma once

#include <optional>

#include "indicators/internal/error.hpp"

namespace velmoric::indicators::patterns {

// Morning star (+1): a falling bar, a star whose body is smaller than
// body_ratio_threshold times the first body and lies wholly below the first
// bar's low (loosened by gap_threshold), then a rising bar with a larger body
// than the star. Evening star (-1) mirrors it above the first bar's high.
// Defaults: body_ratio_threshold 0.3, gap_threshold 0.001. The only error is
// a length mismatch against the opens.
Result<Series> stars(In opens, In highs, In lows, In closes, std::optional<double> body_ratio_threshold = std::nullopt,
                     std::optional<double> gap_threshold = std::nullopt);

}  // namespace velmoric::indicators::patterns
