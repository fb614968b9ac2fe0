#pragma once

#include <cstdint>
#include <optional>
#include <tuple>

#include "core/config.hpp"
#include "indicators/internal/error.hpp"

namespace velmoric::indicators::momentum {

struct PercentagePriceOscillatorConfig {
  std::optional<std::uint32_t> fast_period, slow_period, signal_period;
  static constexpr auto spec() {
    using R = PercentagePriceOscillatorConfig;
    return config::record<R>("PercentagePriceOscillatorConfig", "",
                             config::field("fastPeriod", &R::fast_period, 12u),
                             config::field("slowPeriod", &R::slow_period, 26u),
                             config::field("signalPeriod", &R::signal_period, 9u));
  }
};

struct PercentagePriceOscillatorResult {
  Series ppo_result, signal, histogram;
  static constexpr auto fields() {
    using R = PercentagePriceOscillatorResult;
    return std::tuple{result_field("ppo_result", &R::ppo_result), result_field("signal", &R::signal),
                      result_field("histogram", &R::histogram)};
  }
};

// The fast EMA's distance from the slow EMA in percent of the slow one (0.0
// where the slow EMA is exactly 0), its signal EMA from the oscillator's
// first value on, and their difference. A zero period is refused; non-finite
// prices flow through the averages.
Result<PercentagePriceOscillatorResult> percentage_price_oscillator(
    In prices, const std::optional<PercentagePriceOscillatorConfig>& config = std::nullopt);

}  // namespace velmoric::indicators::momentum
