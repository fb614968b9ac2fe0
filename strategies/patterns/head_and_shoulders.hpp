// Sells the break below the neckline of a head and shoulders top and buys
// the break above that of an inverse one.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::patterns {

struct HeadAndShouldersConfig {
  std::optional<std::uint32_t> min_distance;
  std::optional<double> tolerance;
  std::optional<double> deviation;
  std::optional<std::uint32_t> min_data_length;

  static constexpr auto spec() {
    using R = HeadAndShouldersConfig;
    return config::record<R>("HeadAndShouldersConfig", "Head and Shoulders Strategy configuration",
                             config::field("minDistance", &R::min_distance, 5u),
                             config::field("tolerance", &R::tolerance, 0.02),
                             config::field("deviation", &R::deviation, 0.005),
                             config::field("minDataLength", &R::min_data_length, 15u));
  }
};

namespace head_and_shoulders {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace head_and_shoulders

}  // namespace velmoric::strategies::patterns
