// The shared refusal of a period that a computation cannot use.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "indicators/internal/error.hpp"

namespace velmoric::indicators::momentum {

// InvalidPeriod(0) for the first period that is 0.
inline std::expected<void, IndicatorError> check_periods(std::initializer_list<std::uint32_t> periods) {
  for (std::uint32_t p : periods)
    if (p == 0) return std::unexpected(IndicatorError::invalid_period(0));
  return {};
}

}  // namespace velmoric::indicators::momentum
