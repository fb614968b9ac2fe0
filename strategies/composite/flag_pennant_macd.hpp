// Continuations: buys where a flag or pennant after a rising pole breaks out
// upward while the MACD histogram is positive, sells where one after a
// falling pole breaks out downward while it is negative.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::composite {

// `additionalBuffer` is read, reported and described; neither the minimum
// length nor the detector takes it.
struct FlagsPennantsMacdConfig {
  std::optional<std::uint32_t> pole_length;
  std::optional<std::uint32_t> consolidation_bars;
  std::optional<double> breakout_threshold;
  std::optional<std::uint32_t> additional_buffer;
  std::optional<std::uint32_t> macd_fast_period;
  std::optional<std::uint32_t> macd_slow_period;
  std::optional<std::uint32_t> macd_signal_period;

  static constexpr auto spec() {
    using R = FlagsPennantsMacdConfig;
    return config::record<R>("FlagsPennantsMacdConfig", "Flag/Pennant + MACD Strategy configuration",
                             config::field("poleLength", &R::pole_length, 10u),
                             config::field("consolidationBars", &R::consolidation_bars, 10u),
                             config::field("breakoutThreshold", &R::breakout_threshold, 0.02),
                             config::field("additionalBuffer", &R::additional_buffer, 5u),
                             config::field("macdFastPeriod", &R::macd_fast_period, 12u),
                             config::field("macdSlowPeriod", &R::macd_slow_period, 26u),
                             config::field("macdSignalPeriod", &R::macd_signal_period, 9u));
  }
};

namespace flag_pennant_macd {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace flag_pennant_macd

}  // namespace velmoric::strategies::composite
