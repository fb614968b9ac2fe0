#pragma once

#include <cstdint>
#include <optional>

#include "indicators/internal/error.hpp"
#include "indicators/utils/series_sink.hpp"

namespace velmoric::indicators::momentum {

// Williams %R over expanding windows of `period` bars (14 by default), from
// 0 down to -100; 0.0 where the window's range is within 1e-10 of zero.
Result<Series> williams_r(In highs, In lows, In closes, std::optional<std::uint32_t> period = std::nullopt);
// The same into one piece of `sink`.
Result<void> williams_r_into(In highs, In lows, In closes, std::optional<std::uint32_t> period,
                             const SeriesSink& sink);

}  // namespace velmoric::indicators::momentum
