// Contrarian momentum: buys when the price difference over the window falls
// through the oversold level and sells when it rises through the overbought
// level; both levels are in price units.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::momentum {

struct MomentumConfig {
  std::optional<std::uint32_t> period;
  std::optional<double> overbought;
  std::optional<double> oversold;

  static constexpr auto spec() {
    using R = MomentumConfig;
    return config::record<R>("MomentumConfig", "Momentum Strategy configuration",
                             config::field("period", &R::period, 14u),
                             config::field("overbought", &R::overbought, 70.0),
                             config::field("oversold", &R::oversold, 30.0));
  }
};

namespace momentum {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace momentum

}  // namespace velmoric::strategies::momentum
