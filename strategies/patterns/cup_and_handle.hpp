// Buys the close that clears the handle of a cup and handle; it never sells.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::patterns {

struct CupAndHandleConfig {
  std::optional<double> cup_depth;
  std::optional<double> handle_retracement;
  std::optional<std::uint32_t> min_duration;

  static constexpr auto spec() {
    using R = CupAndHandleConfig;
    return config::record<R>("CupAndHandleConfig", "Cup and Handle Strategy configuration",
                             config::field("cupDepth", &R::cup_depth, 0.15),
                             config::field("handleRetracement", &R::handle_retracement, 0.3),
                             config::field("minDuration", &R::min_duration, 20u));
  }
};

namespace cup_and_handle {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace cup_and_handle

}  // namespace velmoric::strategies::patterns
