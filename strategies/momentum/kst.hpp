// Buys when the KST line crosses above its signal line and sells when it
// crosses below. The four smoothing periods are fixed.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::momentum {

struct KSTConfig {
  std::optional<std::uint32_t> roc1_period;
  std::optional<std::uint32_t> roc2_period;
  std::optional<std::uint32_t> roc3_period;
  std::optional<std::uint32_t> roc4_period;
  std::optional<std::uint32_t> signal_period;

  static constexpr auto spec() {
    using R = KSTConfig;
    return config::record<R>("KSTConfig", "KST Strategy configuration",
                             config::field("roc1Period", &R::roc1_period, 10u),
                             config::field("roc2Period", &R::roc2_period, 15u),
                             config::field("roc3Period", &R::roc3_period, 20u),
                             config::field("roc4Period", &R::roc4_period, 30u),
                             config::field("signalPeriod", &R::signal_period, 9u));
  }
};

namespace kst {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace kst

}  // namespace velmoric::strategies::momentum
