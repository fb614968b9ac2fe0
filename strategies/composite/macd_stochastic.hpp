// Buys when the MACD line crosses over its signal line with the stochastic
// %K below oversold, sells when it crosses under with %K above overbought.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::composite {

struct MacdStochasticConfig {
  std::optional<std::uint32_t> fast_period;
  std::optional<std::uint32_t> slow_period;
  std::optional<std::uint32_t> signal_period;
  std::optional<std::uint32_t> k_period;
  std::optional<std::uint32_t> d_period;
  std::optional<double> oversold;
  std::optional<double> overbought;

  static constexpr auto spec() {
    using R = MacdStochasticConfig;
    return config::record<R>("MacdStochasticConfig", "MACD Stochastic Strategy configuration",
                             config::field("fastPeriod", &R::fast_period, 12u),
                             config::field("slowPeriod", &R::slow_period, 26u),
                             config::field("signalPeriod", &R::signal_period, 9u),
                             config::field("kPeriod", &R::k_period, 14u), config::field("dPeriod", &R::d_period, 3u),
                             config::field("oversold", &R::oversold, 20.0),
                             config::field("overbought", &R::overbought, 80.0));
  }
};

namespace macd_stochastic {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace macd_stochastic

}  // namespace velmoric::strategies::composite
