// Checks and building blocks shared by the band, channel and dispersion
// indicators.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>

#include "indicators/internal/error.hpp"
#include "indicators/utils/series_sink.hpp"

namespace velmoric::indicators::volatility::detail {

using Check = std::expected<void, IndicatorError>;

// A period of 0 is refused; defaults are never 0, so the resolved value tells.
Result<std::size_t> checked_period(std::uint32_t period);

// Lows, then closes, against the highs.
Check check_price_lengths(In highs, In lows, In closes);
// The length checks, then "Highs, lows, and closings arrays cannot be empty".
Check check_prices_present(In highs, In lows, In closes);
// The non-finite scan over highs, then lows, then closes.
Check check_prices_finite(In highs, In lows, In closes);

// Wilder's average of the true range.
Series average_true_range(In highs, In lows, In closes, std::size_t period);
// The true range (as internal::true_range gives it, empty where it is empty)
// and its Wilder average over `period` (> 0) bars, in one pass, into two
// pieces of `sink`.
void true_range_and_average(In highs, In lows, In closes, std::size_t period, const SeriesSink& sink);

// The true range of equally long highs, lows and closes into one piece of
// `sink`, with the non-finite check over all three folded into the same pass
// (the check's error when an input is not finite).
Check checked_true_range(In highs, In lows, In closes, const SeriesSink& sink);

// upper = middle + k * offset and lower = middle - k * offset where neither
// middle nor offset is NaN; NaN elsewhere.
void envelope(In middle, In offset, double k, Series& upper, Series& lower);

}  // namespace velmoric::indicators::volatility::detail
