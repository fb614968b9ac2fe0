// Sells the break below a rising wedge and buys the break above a falling one.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::patterns {

// Settings for the wedge strategy. Members are optional so that an incomplete JSON object still
// parses; spec() holds each key and its default.
struct WedgeConfig {
  std::optional<std::uint32_t> min_points;
  std::optional<double> slope_tolerance;
  std::optional<std::uint32_t> min_data_length;
  std::optional<std::uint32_t> lookback;

  static constexpr auto spec() {
    using R = WedgeConfig;
    // Defaults such as lookback 120 and slopeTolerance 0.0001 fall inside the ranges that
    // wedge.cpp publishes: 60 to 240 for lookback and 0 to 0.01 for slopeTolerance.
    return config::record<R>("WedgeConfig", "Wedge Strategy configuration",
                             config::field("minPoints", &R::min_points, 4u),
                             config::field("slopeTolerance", &R::slope_tolerance, 0.0001),
                             config::field("minDataLength", &R::min_data_length, 20u),
                             config::field("lookback", &R::lookback, 120u));
  }
};

namespace wedge {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace wedge

}  // namespace velmoric::strategies::patterns
