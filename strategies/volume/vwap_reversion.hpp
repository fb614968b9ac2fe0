// Buys where the close drops through a band below the session VWAP and
// sells where it climbs back through the VWAP itself.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::volume {

struct VwapReversionConfig {
  std::optional<std::uint32_t> period;
  std::optional<double> deviation_threshold;

  static constexpr auto spec() {
    using R = VwapReversionConfig;
    return config::record<R>("VwapReversionConfig", "VWAP Reversion Strategy configuration",
                             config::field("period", &R::period, 14u),
                             config::field("deviationThreshold", &R::deviation_threshold, 0.02));
  }
};

namespace vwap_reversion {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace vwap_reversion

}  // namespace velmoric::strategies::volume
