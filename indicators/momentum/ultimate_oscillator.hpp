#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "indicators/internal/error.hpp"

namespace velmoric::indicators::momentum {

struct UltimateOscillatorIndicatorConfig {
  std::optional<std::uint32_t> period1, period2, period3;
  static constexpr auto spec() {
    using R = UltimateOscillatorIndicatorConfig;
    return config::record<R>("UltimateOscillatorConfig", "", config::field("period1", &R::period1, 7u),
                             config::field("period2", &R::period2, 14u), config::field("period3", &R::period3, 28u));
  }
};

// The weighted (4, 2, 1) average of buying pressure over true range for the
// three periods, in 0..100. A period given as 0 is used as 0 and makes every
// value NaN; lows or closes of another length than the highs give an empty
// series.
Series ultimate_oscillator(In highs, In lows, In closes,
                           const std::optional<UltimateOscillatorIndicatorConfig>& config = std::nullopt);

}  // namespace velmoric::indicators::momentum
