// Pair trading on the spread of the closes against a second series: buys
// when the spread's z-score falls through minus the entry threshold and
// sells when it rises through the threshold.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "strategies/registry/registration.hpp"
#include "strategies/statistics/second_closes.hpp"

namespace velmoric::strategies::statistics {

struct CointegrationConfig {
  std::optional<std::uint32_t> period;
  std::optional<std::uint32_t> beta_period;
  std::optional<double> entry_threshold;
  std::optional<std::vector<double>> second_closes;

  static constexpr auto spec() {
    using R = CointegrationConfig;
    return config::record<R>("CointegrationConfig", "Cointegration Strategy configuration",
                             config::field("period", &R::period, 20u),
                             config::field("betaPeriod", &R::beta_period, 60u),
                             config::field("entryThreshold", &R::entry_threshold, 2.0),
                             second_closes_field(&R::second_closes));
  }
};

namespace cointegration {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace cointegration

}  // namespace velmoric::strategies::statistics
