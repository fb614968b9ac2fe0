#pragma once

#include <cstdint>
#include <optional>

#include "indicators/internal/error.hpp"

namespace velmoric::indicators::momentum {

// The change in percent against the value `period` positions earlier (3 by
// default); 0.0 where there is no earlier value. The base is not guarded, so
// a zero base gives an infinity and a negative one measures the magnitude.
Result<Series> price_rate_of_change(In values, std::optional<std::uint32_t> period = std::nullopt);

}  // namespace velmoric::indicators::momentum
