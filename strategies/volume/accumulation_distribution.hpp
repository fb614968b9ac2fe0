// Buys while the accumulation/distribution line and the close have both
// risen over the lookback, and sells while exactly one of them has: volume
// flow and price disagreeing.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::volume {

struct AccumulationDistributionConfig {
  std::optional<std::uint32_t> period;

  static constexpr auto spec() {
    using R = AccumulationDistributionConfig;
    return config::record<R>("AccumulationDistributionConfig", "Accumulation Distribution Strategy configuration",
                             config::field("period", &R::period, 20u));
  }
};

namespace accumulation_distribution {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace accumulation_distribution

}  // namespace velmoric::strategies::volume
