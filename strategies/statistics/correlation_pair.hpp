// Follows the rolling correlation of the closes with a second series: buys
// when it rises through the entry threshold and sells when it falls through
// the exit threshold.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "strategies/registry/registration.hpp"
#include "strategies/statistics/second_closes.hpp"

namespace velmoric::strategies::statistics {

struct CorrelationPairConfig {
  std::optional<std::uint32_t> period;
  std::optional<double> entry_threshold;
  std::optional<double> exit_threshold;
  // Read and reported, but no signal depends on it.
  std::optional<std::string> spread_method;
  std::optional<std::vector<double>> second_closes;

  static constexpr auto spec() {
    using R = CorrelationPairConfig;
    return config::record<R>("CorrelationPairConfig", "Correlation Pair Strategy configuration",
                             config::field("period", &R::period, 20u),
                             config::field("entryThreshold", &R::entry_threshold, 0.7),
                             config::field("exitThreshold", &R::exit_threshold, 0.3),
                             config::field("spreadMethod", &R::spread_method, "ratio"),
                             second_closes_field(&R::second_closes));
  }
};

namespace correlation_pair {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace correlation_pair

}  // namespace velmoric::strategies::statistics
