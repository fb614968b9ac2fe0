#pragma once

#include <cstdint>
#include <optional>

#include "indicators/internal/error.hpp"

namespace velmoric::indicators::momentum {

// The simple average over `period` bars (14 by default) of close minus open;
// NaN for windows that are not full or hold a NaN, everywhere for period 0.
// Over the shorter of the two series.
Series qstick(In opens, In closes, std::optional<std::uint32_t> period = std::nullopt);

}  // namespace velmoric::indicators::momentum
