// Buys when the stochastic %K rises through the oversold level and sells
// when it falls through the overbought level; %D plays no part.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::momentum {

struct StochasticConfig {
  std::optional<std::uint32_t> k_period;
  std::optional<std::uint32_t> d_period;
  std::optional<double> overbought;
  std::optional<double> oversold;

  static constexpr auto spec() {
    using R = StochasticConfig;
    return config::record<R>("StochasticConfig", "Stochastic Oscillator configuration",
                             config::field("kPeriod", &R::k_period, 14u), config::field("dPeriod", &R::d_period, 3u),
                             config::field("overbought", &R::overbought, 80.0),
                             config::field("oversold", &R::oversold, 20.0));
  }
};

namespace stochastic {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace stochastic

}  // namespace velmoric::strategies::momentum
