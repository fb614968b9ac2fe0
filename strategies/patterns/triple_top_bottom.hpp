// Buys the close above the neckline of a triple bottom and sells the close
// below the neckline of a triple top.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::patterns {

struct TripleTopBottomConfig {
  std::optional<double> tolerance;
  std::optional<std::uint32_t> min_separation;
  std::optional<std::uint32_t> lookaround;

  static constexpr auto spec() {
    using R = TripleTopBottomConfig;
    return config::record<R>("TripleTopBottomConfig", "Triple Top/Bottom Reversal Strategy configuration",
                             config::field("tolerance", &R::tolerance, 0.03),
                             config::field("minSeparation", &R::min_separation, 8u),
                             config::field("lookaround", &R::lookaround, 2u));
  }
};

namespace triple_top_bottom {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace triple_top_bottom

}  // namespace velmoric::strategies::patterns
