// Buys the close above the neckline of a double bottom and sells the close
// below the neckline of a double top.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::patterns {

struct DoubleTopBottomConfig {
  std::optional<std::uint32_t> min_distance;
  std::optional<double> tolerance;
  std::optional<std::uint32_t> lookaround;

  static constexpr auto spec() {
    using R = DoubleTopBottomConfig;
    return config::record<R>("DoubleTopBottomConfig", "Double Top/Bottom Strategy configuration",
                             config::field("minDistance", &R::min_distance, 10u),
                             config::field("tolerance", &R::tolerance, 0.03),
                             config::field("lookaround", &R::lookaround, 2u));
  }
};

namespace double_top_bottom {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace double_top_bottom

}  // namespace velmoric::strategies::patterns
