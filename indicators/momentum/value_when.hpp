#pragma once

#include <cstdint>
#include <optional>

#include "indicators/internal/error.hpp"

namespace velmoric::indicators::momentum {

// For each bar, the source value at the `occurrence`-th most recent bar (1 by
// default, the current bar included) whose condition is not 0.0; NaN counts
// as true. NaN where there were fewer such bars, and everywhere for 0. Over
// the shorter series.
Series value_when(In condition, In source, std::optional<std::uint32_t> occurrence = std::nullopt);

}  // namespace velmoric::indicators::momentum
