// Buys on the first bar and holds: the baseline every other strategy is
// measured against.
#pragma once

#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies {

struct BuyAndHoldConfig {
  static constexpr auto spec() {
    return config::record<BuyAndHoldConfig>("BuyAndHoldConfig", "Buy and Hold Strategy configuration");
  }
};

namespace buy_and_hold {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace buy_and_hold

}  // namespace velmoric::strategies
