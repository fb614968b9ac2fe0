// Buys the close that rises through the middle of a rounding bottom and sells
// the one that falls through the middle of a rounding top.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::patterns {

struct RoundingConfig {
  std::optional<double> curvature_tolerance;
  std::optional<std::uint32_t> lookback;

  static constexpr auto spec() {
    using R = RoundingConfig;
    return config::record<R>("RoundingConfig", "Rounding Reversal Strategy configuration",
                             config::field("curvatureTolerance", &R::curvature_tolerance, 0.01),
                             config::field("lookback", &R::lookback, 120u));
  }
};

namespace rounding {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace rounding

}  // namespace velmoric::strategies::patterns
