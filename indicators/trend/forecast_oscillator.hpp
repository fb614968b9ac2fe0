// Chande forecast oscillator over one least-squares line of the whole series.
#pragma once

#include "indicators/internal/error.hpp"

namespace velmoric::indicators::trend {

// 100 (values[i] - line(i)) / values[i], the line fitted to every value
// against its position; 0.0 where the value is 0. Later values move earlier
// outputs. Empty and non-finite input are refused.
Result<Series> chande_forecast_oscillator(In values);

}  // namespace velmoric::indicators::trend
