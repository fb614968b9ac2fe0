// Trades the close breaking out of an ascending, descending or symmetrical
// triangle.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::patterns {

// Settings for the triangle strategy. Every member is optional so that a partial JSON object can
// leave some of them unset; spec() gives each one its key and its default.
struct TriangleConfig {
  std::optional<std::uint32_t> min_points;
  std::optional<double> slope_tolerance;
  std::optional<std::uint32_t> min_data_length;
  std::optional<double> angle_tolerance;

  // Pairs each member with its camelCase JSON key and a default. For example, an absent minPoints
  // takes 4 and an absent angleTolerance takes 0.001.
  static constexpr auto spec() {
    using R = TriangleConfig;
    return config::record<R>("TriangleConfig", "Triangle Strategy configuration",
                             config::field("minPoints", &R::min_points, 4u),
                             config::field("slopeTolerance", &R::slope_tolerance, 0.01),
                             config::field("minDataLength", &R::min_data_length, 20u),
                             config::field("angleTolerance", &R::angle_tolerance, 0.001));
  }
};

namespace triangle {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace triangle

}  // namespace velmoric::strategies::patterns
