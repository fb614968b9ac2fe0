#pragma once

#include <cstdint>
#include <optional>

#include "indicators/internal/error.hpp"

namespace velmoric::indicators::momentum {

// The newest minus the oldest value of each full window of `period` values
// (14 by default), so the two lie period - 1 positions apart.
Series momentum_index(In values, std::optional<std::uint32_t> period = std::nullopt);

}  // namespace velmoric::indicators::momentum
