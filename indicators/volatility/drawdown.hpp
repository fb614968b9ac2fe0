// Drawdown measures: the largest fall within a trailing window and the ulcer
// index. Both are percentages and refuse non-finite values.
#pragma once

#include <cstdint>
#include <optional>

#include "indicators/internal/error.hpp"

namespace velmoric::indicators::volatility {

// For each window of `period` values, the largest fall from a running peak
// taken from the window's first value on, in percent of that peak; 0 before
// the first full window and when the period exceeds the series.
Result<Series> max_drawdown(In values, std::uint32_t period);

// Root mean square, over `period` bars (14), of each value's percentage
// distance below the highest of the `period` values ending at it. NaN for
// the first 2 * period - 2 bars and wherever a window meets a high of 0.
Result<Series> ulcer_index(In values, std::optional<std::uint32_t> period = std::nullopt);

}  // namespace velmoric::indicators::volatility
