// Annualised volatility of the closes against a target: buys while it lies
// below the target and sells while it lies above; bars whose volatility is
// undefined give no signal.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::volatility {

struct VolatilityAdjustedConfig {
  std::optional<std::uint32_t> period;
  std::optional<double> target_volatility;

  static constexpr auto spec() {
    using R = VolatilityAdjustedConfig;
    return config::record<R>("VolatilityAdjustedConfig", "Volatility Adjusted Strategy configuration",
                             config::field("period", &R::period, 20u),
                             config::field("targetVolatility", &R::target_volatility, 0.15));
  }
};

namespace volatility_adjusted {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace volatility_adjusted

}  // namespace velmoric::strategies::volatility
