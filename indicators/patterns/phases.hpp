// Detectors that read a sequence of market phases: Elliott wave counts and
// the accumulation, manipulation and distribution of the power of three.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "indicators/internal/error.hpp"

namespace velmoric::indicators::patterns {

// +1 / -1 a five-wave impulse up / down confirmed by a close beyond the end
// of wave 1; +2 / -2 a breakout beyond a swing after a deep pullback. Where
// several counts confirm on one bar the last kind in that order stands.
// Defaults: wave2_retracement 0.618, wave4_retracement 0.382,
// wave3_min_extension 1.618, min_wave_separation 5, lookaround 2,
// retracement_tolerance 0.1.
Result<Series> elliott_wave(std::size_t opens_len, In highs, In lows, In closes,
                            std::optional<double> wave2_retracement = std::nullopt,
                            std::optional<double> wave4_retracement = std::nullopt,
                            std::optional<double> wave3_min_extension = std::nullopt,
                            std::optional<std::uint32_t> min_wave_separation = std::nullopt,
                            std::optional<std::uint32_t> lookaround = std::nullopt,
                            std::optional<double> retracement_tolerance = std::nullopt);

// A tight range of accumulation_period bars, a sweep beyond one side of it
// within the next manipulation_bars bars, and the close that breaks out on
// the other side: +1 after a sweep below, -1 after a sweep above.
// Defaults: 20, 0.015, 0.005, 5.
Result<Series> power_of_three(In highs, In lows, In closes,
                              std::optional<std::uint32_t> accumulation_period = std::nullopt,
                              std::optional<double> accumulation_threshold = std::nullopt,
                              std::optional<double> manipulation_threshold = std::nullopt,
                              std::optional<std::uint32_t> manipulation_bars = std::nullopt);

}  // namespace velmoric::indicators::patterns
