// Divergences between price and on-balance volume over two adjacent
// windows: a lower low in price with a higher low in OBV buys, a higher
// high in price with a lower high in OBV sells.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::volume {

struct OBVConfig {
  std::optional<std::uint32_t> lookback_period;

  static constexpr auto spec() {
    using R = OBVConfig;
    return config::record<R>("OBVConfig", "OBV Strategy configuration",
                             config::field("lookbackPeriod", &R::lookback_period, 20u));
  }
};

namespace obv {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace obv

}  // namespace velmoric::strategies::volume
