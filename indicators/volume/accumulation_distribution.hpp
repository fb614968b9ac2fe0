#pragma once

#include "indicators/internal/error.hpp"

namespace velmoric::indicators::volume {

// The running total of volume weighted by where each close lies in its bar's
// range; a bar whose range is within 1e-10 of zero (or NaN) adds nothing.
// Lows, closes or volumes of another length than the highs give an empty
// series.
Series accumulation_distribution(In highs, In lows, In closes, In volumes);

}  // namespace velmoric::indicators::volume
