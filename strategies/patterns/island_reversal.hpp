// Sells the gap down that leaves an island top and buys the gap up that
// leaves an island bottom.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::patterns {

struct IslandReversalConfig {
  std::optional<std::uint32_t> min_island_bars;
  std::optional<std::uint32_t> max_island_bars;

  static constexpr auto spec() {
    using R = IslandReversalConfig;
    return config::record<R>("IslandReversalConfig", "Island Reversal Strategy configuration",
                             config::field("minIslandBars", &R::min_island_bars, 2u),
                             config::field("maxIslandBars", &R::max_island_bars, 15u));
  }
};

namespace island_reversal {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace island_reversal

}  // namespace velmoric::strategies::patterns
