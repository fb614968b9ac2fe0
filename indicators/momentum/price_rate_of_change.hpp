#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "indicators/internal/error.hpp"

namespace velmoric::indicators::momentum {

// The change in percent against the value `period` positions earlier (3 by
// default); 0.0 where there is no earlier value. The base is not guarded, so
// a zero base gives an infinity and a negative one measures the magnitude.
Result<Series> price_rate_of_change(In values, std::optional<std::uint32_t> period = std::nullopt);
// The same into out, as long as values; out is left alone on a failure.
Result<void> price_rate_of_change(In values, std::optional<std::uint32_t> period, std::span<double> out);

}  // namespace velmoric::indicators::momentum
