// Volume-weighted average price anchored at one bar.
#pragma once

#include <cstddef>

#include "indicators/internal/error.hpp"

namespace velmoric::indicators::volume {

// From the anchor on, the volume-weighted mean of the typical prices of the
// bars since the anchor; NaN before it (all NaN for an anchor beyond the last
// bar). The quotient is unguarded: a zero volume sum gives NaN or an
// infinity. Arrays of different lengths give an empty vector.
Series anchored_vwap(In highs, In lows, In closes, In volumes, std::size_t anchor);

}  // namespace velmoric::indicators::volume
