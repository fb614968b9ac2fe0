// Buys when the weighted moving average of the closes rises by more than a
// threshold from one bar to the next and sells when it falls by more.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::trend {

// The table holds what a run without configuration uses and publishes; a
// configuration that leaves a key out gets the wider window and the finer
// threshold below instead.
struct WmaConfirmationConfig {
  std::optional<std::uint32_t> period;
  std::optional<double> threshold;

  static constexpr std::uint32_t kPeriodWhenOmitted = 20;
  static constexpr double kThresholdWhenOmitted = 0.001;

  static constexpr auto spec() {
    using R = WmaConfirmationConfig;
    return config::record<R>("WmaConfirmationConfig", "WMA Confirmation Strategy configuration",
                             config::field("period", &R::period, 14u), config::field("threshold", &R::threshold, 0.02));
  }
};

namespace wma_confirmation {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace wma_confirmation

}  // namespace velmoric::strategies::trend
