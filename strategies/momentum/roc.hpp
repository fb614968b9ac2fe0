// Buys when the price rate of change rises through the oversold level and
// sells when it falls through the overbought level, both in percent.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::momentum {

struct RocConfig {
  std::optional<std::uint32_t> period;
  std::optional<double> overbought;
  std::optional<double> oversold;

  static constexpr auto spec() {
    using R = RocConfig;
    return config::record<R>("RocConfig", "ROC Strategy configuration", config::field("period", &R::period, 14u),
                             config::field("overbought", &R::overbought, 10.0),
                             config::field("oversold", &R::oversold, -10.0));
  }
};

namespace roc {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace roc

}  // namespace velmoric::strategies::momentum
