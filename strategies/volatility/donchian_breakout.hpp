// Donchian channel strategies on the closes alone: the breakout buys a close
// above the highest close of the window before it and sells one below its
// lowest; the reversion buys when the close crosses back over the channel's
// lower edge and sells when it crosses back under the upper edge.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::volatility {

// Shared by the breakout and the reversion.
struct DonchianTurtleConfig {
  std::optional<std::uint32_t> period;

  static constexpr auto spec() {
    using R = DonchianTurtleConfig;
    return config::record<R>("DonchianTurtleConfig", "Donchian Turtle Strategy configuration",
                             config::field("period", &R::period, 20u));
  }
};

namespace donchian_breakout {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace donchian_breakout

namespace donchian_reversion {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace donchian_reversion

}  // namespace velmoric::strategies::volatility
