// Ranks each close against the closes before it: buys when the percent rank
// rises through the entry percentile and sells when it falls through the
// exit percentile.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::statistics {

struct PercentRankConfig {
  std::optional<std::uint32_t> period;
  std::optional<double> entry_percentile;
  std::optional<double> exit_percentile;

  static constexpr auto spec() {
    using R = PercentRankConfig;
    return config::record<R>("PercentRankConfig", "Percent Rank Strategy configuration",
                             config::field("period", &R::period, 20u),
                             config::field("entryPercentile", &R::entry_percentile, 80.0),
                             config::field("exitPercentile", &R::exit_percentile, 50.0));
  }
};

namespace percent_rank {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace percent_rank

}  // namespace velmoric::strategies::statistics
