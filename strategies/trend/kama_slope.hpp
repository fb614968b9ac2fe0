// Buys once the Kaufman adaptive average of the closes has risen for a given
// number of consecutive bars and sells once it has fallen as long; a run
// fires once, and a flat or undefined step ends it.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::trend {

struct KamaSlopeConfig {
  std::optional<std::uint32_t> period;
  std::optional<std::uint32_t> consecutive_bars;

  static constexpr auto spec() {
    using R = KamaSlopeConfig;
    return config::record<R>("KamaSlopeConfig", "KAMA slope state-machine configuration",
                             config::field("period", &R::period, 10u),
                             config::field("consecutiveBars", &R::consecutive_bars, 3u,
                                           "Consecutive rising/falling KAMA bars required to arm a signal"));
  }
};

namespace kama_slope {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace kama_slope

}  // namespace velmoric::strategies::trend
