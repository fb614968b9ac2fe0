#pragma once

#include <cstdint>
#include <optional>
#include <tuple>

#include "core/config.hpp"
#include "indicators/internal/error.hpp"

namespace velmoric::indicators::momentum {

struct PercentageVolumeOscillatorConfig {
  std::optional<std::uint32_t> fast_period, slow_period, signal_period;
  static constexpr auto spec() {
    using R = PercentageVolumeOscillatorConfig;
    return config::record<R>("PercentageVolumeOscillatorConfig", "",
                             config::field("fastPeriod", &R::fast_period, 12u),
                             config::field("slowPeriod", &R::slow_period, 26u),
                             config::field("signalPeriod", &R::signal_period, 9u));
  }
};

struct PercentageVolumeOscillatorResult {
  Series pvo_result, signal_period, histogram;
  static constexpr auto fields() {
    using R = PercentageVolumeOscillatorResult;
    return std::tuple{result_field("pvo_result", &R::pvo_result), result_field("signal_period", &R::signal_period),
                      result_field("histogram", &R::histogram)};
  }
};

// The fast EMA's distance from the slow EMA of the volumes in percent of the
// slow one (0.0 where the slow EMA is exactly 0), its signal line and their
// difference. Periods are not validated.
PercentageVolumeOscillatorResult percentage_volume_oscillator(
    In volumes, const std::optional<PercentageVolumeOscillatorConfig>& config = std::nullopt);

}  // namespace velmoric::indicators::momentum
