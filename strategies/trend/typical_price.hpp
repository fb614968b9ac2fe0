// The side of the bar's typical price on which the close stands, on every
// bar.
#pragma once

#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::trend {

// Nothing to configure: only an empty object or array is accepted.
struct TypicalPriceConfig {
  static constexpr auto spec() {
    return config::record<TypicalPriceConfig>("TypicalPriceConfig", "Typical Price Strategy configuration");
  }
};

namespace typical_price {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace typical_price

}  // namespace velmoric::strategies::trend
