// Buys when Williams %R rises through the oversold level and sells when it
// falls through the overbought level, both on its -100..0 scale.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::momentum {

struct WilliamsRConfig {
  std::optional<std::uint32_t> period;
  std::optional<double> overbought;
  std::optional<double> oversold;

  static constexpr auto spec() {
    using R = WilliamsRConfig;
    return config::record<R>("WilliamsRConfig", "Williams R Strategy configuration",
                             config::field("period", &R::period, 14u),
                             config::field("overbought", &R::overbought, -20.0),
                             config::field("oversold", &R::oversold, -80.0));
  }
};

namespace williams_r {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace williams_r

}  // namespace velmoric::strategies::momentum
