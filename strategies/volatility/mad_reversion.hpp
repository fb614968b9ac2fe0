// Mean reversion around the window mean of the closes: buys every close more
// than `deviationMultiplier` population deviations below it and sells every
// close as far above it.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::volatility {

struct MadReversionConfig {
  std::optional<std::uint32_t> period;
  std::optional<double> deviation_multiplier;

  static constexpr auto spec() {
    using R = MadReversionConfig;
    return config::record<R>("MadReversionConfig", "MAD Reversion Strategy configuration",
                             config::field("period", &R::period, 20u),
                             config::field("deviationMultiplier", &R::deviation_multiplier, 2.0));
  }
};

namespace mad_reversion {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace mad_reversion

}  // namespace velmoric::strategies::volatility
