// Buys the breakout above a diamond bottom and sells the breakdown below a
// diamond top.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::patterns {

// Tuning for the diamond detector; spec() gives each optional field its JSON key and default, such
// as lookback 150 and minPoints 2.
struct DiamondConfig {
  std::optional<std::uint32_t> min_points;
  std::optional<double> tolerance;
  std::optional<double> breakout_threshold;
  // Also sets the shortest input: run needs lookback plus 10 bars before it detects anything.
  std::optional<std::uint32_t> lookback;

  static constexpr auto spec() {
    using R = DiamondConfig;
    return config::record<R>("DiamondConfig", "Diamond Reversal Strategy configuration",
                             config::field("minPoints", &R::min_points, 2u),
                             config::field("tolerance", &R::tolerance, 0.0005),
                             config::field("breakoutThreshold", &R::breakout_threshold, 0.0),
                             config::field("lookback", &R::lookback, 150u));
  }
};

namespace diamond {
// Returns the signals, or a config, length or detector error.
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace diamond

}  // namespace velmoric::strategies::patterns
