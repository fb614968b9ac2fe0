/*
 * Declares the awesome oscillator and its configuration, whose two optional periods are listed in
 * a config record as fastPeriod and slowPeriod with defaults 5 and 34; the function reads each
 * through config::get and returns an invalid_period error when either is 0.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "indicators/internal/error.hpp"

namespace velmoric::indicators::momentum {

struct AwesomeOscillatorConfig {
  std::optional<std::uint32_t> fast_period, slow_period;
  static constexpr auto spec() {
    using R = AwesomeOscillatorConfig;
    return config::record<R>("AwesomeOscillatorConfig", "Awesome Oscillator Strategy configuration",
                             config::field("fastPeriod", &R::fast_period, 5u),
                             config::field("slowPeriod", &R::slow_period, 34u));
  }
};

// The fast minus the slow simple average of the median price.
Result<Series> awesome_oscillator(In highs, In lows, const std::optional<AwesomeOscillatorConfig>& config = std::nullopt);

}  // namespace velmoric::indicators::momentum
