// Reversals: buys on a confirmed double bottom while the stochastic %K is
// above %D, sells on a confirmed double top while %K is below %D.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::composite {

// `oversold` and `overbought` are read, reported and described, but the rule
// compares the two stochastic lines with each other only.
struct DoubleTopStochasticConfig {
  std::optional<std::uint32_t> min_distance;
  std::optional<double> tolerance;
  std::optional<std::uint32_t> k_period;
  std::optional<std::uint32_t> d_period;
  std::optional<double> oversold;
  std::optional<double> overbought;

  static constexpr auto spec() {
    using R = DoubleTopStochasticConfig;
    return config::record<R>("DoubleTopStochasticConfig", "Double Top Stochastic Strategy configuration",
                             config::field("minDistance", &R::min_distance, 10u),
                             config::field("tolerance", &R::tolerance, 0.03),
                             config::field("kPeriod", &R::k_period, 14u), config::field("dPeriod", &R::d_period, 3u),
                             config::field("oversold", &R::oversold, 20.0),
                             config::field("overbought", &R::overbought, 80.0));
  }
};

namespace double_top_stochastic {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace double_top_stochastic

}  // namespace velmoric::strategies::composite
