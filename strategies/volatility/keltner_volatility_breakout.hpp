// Levels of the Keltner channel: sells every close above the upper band and
// buys every close below the lower band.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::volatility {

struct KeltnerVolatilityBreakoutConfig {
  std::optional<std::uint32_t> period;

  static constexpr auto spec() {
    using R = KeltnerVolatilityBreakoutConfig;
    return config::record<R>("KeltnerVolatilityBreakoutConfig", "Keltner Volatility Breakout Strategy configuration",
                             config::field("period", &R::period, 20u));
  }
};

namespace keltner_volatility_breakout {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace keltner_volatility_breakout

}  // namespace velmoric::strategies::volatility
