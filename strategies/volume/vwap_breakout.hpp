// Buys where the close breaks up through a band above the session VWAP and
// sells where it falls back through the VWAP itself.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::volume {

struct VwapBreakoutConfig {
  std::optional<std::uint32_t> period;
  std::optional<double> breakout_threshold;

  static constexpr auto spec() {
    using R = VwapBreakoutConfig;
    return config::record<R>("VwapBreakoutConfig", "VWAP Breakout Strategy configuration",
                             config::field("period", &R::period, 14u),
                             config::field("breakoutThreshold", &R::breakout_threshold, 0.01));
  }
};

namespace vwap_breakout {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace vwap_breakout

}  // namespace velmoric::strategies::volume
