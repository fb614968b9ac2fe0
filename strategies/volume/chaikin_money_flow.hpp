// Buys where the Chaikin money flow crosses above zero and sells where it
// crosses below.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::volume {

struct ChaikinMoneyFlowConfig {
  std::optional<std::uint32_t> period;

  static constexpr auto spec() {
    using R = ChaikinMoneyFlowConfig;
    return config::record<R>("ChaikinMoneyFlowConfig", "Chaikin Money Flow Strategy configuration",
                             config::field("period", &R::period, 20u));
  }
};

namespace chaikin_money_flow {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace chaikin_money_flow

}  // namespace velmoric::strategies::volume
