// Keltner channel strategies: the breakout buys when the close crosses over
// the upper band and sells when it crosses under the lower one; the
// reversion buys when the close crosses back over the lower band and sells
// when it crosses back under the upper one.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::volatility {

// Shared by the breakout and the reversion.
struct KeltnerChannelConfig {
  std::optional<std::uint32_t> period;

  static constexpr auto spec() {
    using R = KeltnerChannelConfig;
    return config::record<R>("KeltnerChannelConfig", "Keltner Channel Strategy configuration",
                             config::field("period", &R::period, 20u));
  }
};

namespace keltner_channel_breakout {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace keltner_channel_breakout

namespace keltner_channel_reversion {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace keltner_channel_reversion

}  // namespace velmoric::strategies::volatility
