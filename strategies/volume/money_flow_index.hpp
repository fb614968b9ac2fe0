// The contrarian reading of the money flow index: buys where it falls into
// the oversold zone and sells where it rises into the overbought zone.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::volume {

struct MoneyFlowIndexConfig {
  std::optional<std::uint32_t> period;
  std::optional<double> oversold;
  std::optional<double> overbought;

  static constexpr auto spec() {
    using R = MoneyFlowIndexConfig;
    return config::record<R>("MoneyFlowIndexConfig", "Money Flow Index Strategy configuration",
                             config::field("period", &R::period, 14u), config::field("oversold", &R::oversold, 20.0),
                             config::field("overbought", &R::overbought, 80.0));
  }
};

namespace money_flow_index {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace money_flow_index

}  // namespace velmoric::strategies::volume
