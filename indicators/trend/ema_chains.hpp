// Averages and oscillators built by chaining moving averages of one series.
// Each later EMA stage smooths the defined part of the stage before it, so
// stage k of period p is first defined at k (p - 1).
#pragma once

#include <cstddef>

#include "indicators/internal/error.hpp"

namespace velmoric::indicators::trend {

// The refusals of a checked window: a zero period, then non-finite input.
std::expected<void, IndicatorError> check_period_and_finite(In values, std::size_t period);

// A period of 0 is refused, then non-finite input.
Result<Series> dema(In values, std::size_t period);
Result<Series> tema(In values, std::size_t period);
// One-step relative change of the triple EMA, as a fraction; 0.0 where the
// previous value is 0.
Result<Series> trix(In values, std::size_t period);
// Triangular: sma(sma(values, period / 2 + 1), period - period / 2).
Result<Series> tma(In values, std::size_t period);

// Moving sum over `mi_period` of ema(range) / ema(ema(range)), range = high -
// low, partial windows from the first ratio on. An EMA period of 0 is refused;
// non-finite input is not.
Result<Series> mass_index(In highs, In lows, std::size_t ema_period, std::size_t mi_period);

}  // namespace velmoric::indicators::trend
