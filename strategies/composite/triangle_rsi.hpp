// Breakouts from triangles filtered by the RSI: buys on an upward breakout
// with the RSI at or below oversold, sells on a downward one with the RSI at
// or above overbought.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::composite {

struct TriangleRsiConfig {
  std::optional<std::uint32_t> min_points;
  std::optional<double> slope_tolerance;
  std::optional<std::uint32_t> rsi_period;
  std::optional<double> oversold;
  std::optional<double> overbought;

  static constexpr auto spec() {
    using R = TriangleRsiConfig;
    return config::record<R>("TriangleRsiConfig", "Triangle RSI Strategy configuration",
                             config::field("minPoints", &R::min_points, 4u),
                             config::field("slopeTolerance", &R::slope_tolerance, 0.01),
                             config::field("rsiPeriod", &R::rsi_period, 14u),
                             config::field("oversold", &R::oversold, 30.0),
                             config::field("overbought", &R::overbought, 70.0));
  }
};

namespace triangle_rsi {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace triangle_rsi

}  // namespace velmoric::strategies::composite
