// Marks every bar whose rolling correlation of the closes with a second
// series lies below the reversion threshold as a buy, and every bar above
// one and a half times the threshold as a sell: levels, not crossings.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "strategies/registry/registration.hpp"
#include "strategies/statistics/second_closes.hpp"

namespace velmoric::strategies::statistics {

struct CorrelationReversionConfig {
  std::optional<std::uint32_t> period;
  std::optional<double> reversion_threshold;
  // Read and reported, but no signal depends on it.
  std::optional<std::uint32_t> holding_period;
  std::optional<std::vector<double>> second_closes;

  static constexpr auto spec() {
    using R = CorrelationReversionConfig;
    return config::record<R>("CorrelationReversionConfig", "Correlation Reversion Strategy configuration",
                             config::field("period", &R::period, 20u),
                             config::field("reversionThreshold", &R::reversion_threshold, 0.2),
                             config::field("holdingPeriod", &R::holding_period, 5u),
                             second_closes_field(&R::second_closes));
  }
};

namespace correlation_reversion {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace correlation_reversion

}  // namespace velmoric::strategies::statistics
