// Trades the bar states of the Larsson indicator (mixed averages buy, all
// falling sells), read a fixed number of bars away from the current bar,
// and stays out while the recent high-low range is small against the close.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::trend {

struct LarssonConfig {
  std::optional<std::int32_t> use_consolidating_filter;  // on above 0
  std::optional<std::int32_t> consolidating_lookback;
  std::optional<double> consolidating_threshold_pct;  // a fraction: 0.02 is 2 %
  std::optional<std::int32_t> signal_offset;          // bars from the current one; negative reads earlier bars

  static constexpr auto spec() {
    using R = LarssonConfig;
    return config::record<R>("LarssonConfig", "Larsson Strategy configuration",
                             config::field("useConsolidatingFilter", &R::use_consolidating_filter, 1),
                             config::field("consolidatingLookback", &R::consolidating_lookback, 10),
                             config::field("consolidatingThresholdPct", &R::consolidating_threshold_pct, 0.02),
                             config::field("signalOffset", &R::signal_offset, 0));
  }
};

namespace larsson {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace larsson

}  // namespace velmoric::strategies::trend
