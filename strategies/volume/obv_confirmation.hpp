// Buys where on-balance volume crosses over its simple average and sells
// where it crosses under. The price period only lengthens the warm-up.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::volume {

struct ObvConfirmationConfig {
  std::optional<std::uint32_t> obv_period;
  std::optional<std::uint32_t> price_period;

  static constexpr auto spec() {
    using R = ObvConfirmationConfig;
    return config::record<R>("ObvConfirmationConfig", "OBV Confirmation Strategy configuration",
                             config::field("obvPeriod", &R::obv_period, 10u),
                             config::field("pricePeriod", &R::price_period, 10u));
  }
};

namespace obv_confirmation {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace obv_confirmation

}  // namespace velmoric::strategies::volume
