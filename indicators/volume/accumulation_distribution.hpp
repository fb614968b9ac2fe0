#pragma once

#include <span>

#include "indicators/internal/error.hpp"

namespace velmoric::indicators::volume {

// The running total of volume weighted by where each close lies in its bar's
// range; a bar whose range is within 1e-10 of zero (or NaN) adds nothing.
// Lows, closes or volumes of another length than the highs give an empty
// series.
Series accumulation_distribution(In highs, In lows, In closes, In volumes);
// The same written into `out`, for series of one length (that of `out`).
void accumulation_distribution_into(In highs, In lows, In closes, In volumes, std::span<double> out);

}  // namespace velmoric::indicators::volume
