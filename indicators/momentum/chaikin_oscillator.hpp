#pragma once

#include <cstdint>
#include <optional>
#include <tuple>

#include "core/config.hpp"
#include "indicators/internal/error.hpp"

namespace velmoric::indicators::momentum {

struct ChaikinOscillatorConfig {
  std::optional<std::uint32_t> fast_period, slow_period;
  static constexpr auto spec() {
    using R = ChaikinOscillatorConfig;
    return config::record<R>("ChaikinOscillatorConfig", "", config::field("fastPeriod", &R::fast_period, 3u),
                             config::field("slowPeriod", &R::slow_period, 10u));
  }
};

struct ChaikinOscillatorResult {
  Series ad_result, cmo_result;
  static constexpr auto fields() {
    using R = ChaikinOscillatorResult;
    return std::tuple{result_field("ad_result", &R::ad_result), result_field("cmo_result", &R::cmo_result)};
  }
};

// The accumulation/distribution line and the difference of its fast and slow
// EMAs. Series of unequal lengths give two empty series; periods are not
// validated.
ChaikinOscillatorResult chaikin_oscillator(In highs, In lows, In closes, In volumes,
                                           const std::optional<ChaikinOscillatorConfig>& config = std::nullopt);

}  // namespace velmoric::indicators::momentum
