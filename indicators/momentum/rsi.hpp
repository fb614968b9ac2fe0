#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "indicators/internal/error.hpp"

namespace velmoric::indicators::momentum {

// Wilder's relative strength index, 14 periods by default. The first value
// stands at position `period`, the average of the first `period` changes;
// a period below 2 or a series of at most `period` values gives only NaN.
// A NaN change counts as no change.
Series rsi(In values, std::optional<std::uint32_t> period = std::nullopt);
// The same into out, as long as values.
void rsi(In values, std::optional<std::uint32_t> period, std::span<double> out);

}  // namespace velmoric::indicators::momentum
