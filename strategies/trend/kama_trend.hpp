// Buys when the close crosses above its Kaufman adaptive average and sells
// when it crosses below, on bars whose efficiency ratio shows a trend.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::trend {

struct KamaTrendConfig {
  std::optional<std::uint32_t> period;
  std::optional<double> er_threshold;

  static constexpr auto spec() {
    using R = KamaTrendConfig;
    return config::record<R>(
        "KamaTrendConfig", "KAMA Trend configuration: price \u00d7 KAMA cross gated by efficiency ratio",
        config::field("period", &R::period, 10u, "KAMA / efficiency-ratio lookback period"),
        config::field("erThreshold", &R::er_threshold, 0.3,
                      "Minimum efficiency ratio for crossings to fire (0 disables the gate)"));
  }
};

namespace kama_trend {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace kama_trend

}  // namespace velmoric::strategies::trend
