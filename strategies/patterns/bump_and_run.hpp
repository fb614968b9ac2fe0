// Sells the close that runs back under a steep rising lead-in line after a
// bump above it, and buys the mirror after a falling lead-in.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::patterns {

struct BumpAndRunConfig {
  std::optional<std::uint32_t> lead_in_bars;
  std::optional<double> min_slope;
  std::optional<double> bump_threshold;
  std::optional<std::uint32_t> lookback;

  static constexpr auto spec() {
    using R = BumpAndRunConfig;
    return config::record<R>("BumpAndRunConfig", "Bump and Run Reversal Strategy configuration",
                             config::field("leadInBars", &R::lead_in_bars, 20u),
                             config::field("minSlope", &R::min_slope, 0.001),
                             config::field("bumpThreshold", &R::bump_threshold, 0.03),
                             config::field("lookback", &R::lookback, 80u));
  }
};

namespace bump_and_run {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace bump_and_run

}  // namespace velmoric::strategies::patterns
