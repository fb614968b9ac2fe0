// Buys when the close crosses over its VWAP with the stochastic %K below
// oversold, sells when it crosses under with %K above overbought.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::composite {

struct VwapStochasticConfig {
  std::optional<std::uint32_t> vwap_period;
  std::optional<std::uint32_t> k_period;
  std::optional<std::uint32_t> d_period;
  std::optional<double> oversold;
  std::optional<double> overbought;

  static constexpr auto spec() {
    using R = VwapStochasticConfig;
    return config::record<R>("VwapStochasticConfig", "VWAP Stochastic Strategy configuration",
                             config::field("vwapPeriod", &R::vwap_period, 14u),
                             config::field("kPeriod", &R::k_period, 14u), config::field("dPeriod", &R::d_period, 3u),
                             config::field("oversold", &R::oversold, 20.0),
                             config::field("overbought", &R::overbought, 80.0));
  }
};

namespace vwap_stochastic {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace vwap_stochastic

}  // namespace velmoric::strategies::composite
