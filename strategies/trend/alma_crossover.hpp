// Buys when a fast Arnaud Legoux average of the closes crosses above a slow
// one and sells when it crosses below.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::trend {

// Both ALMA strategies fix the sigma of their averages.
inline constexpr double kAlmaSigma = 6.0;

struct AlmacrossoverConfig {
  std::optional<std::uint32_t> fast_period;
  std::optional<std::uint32_t> slow_period;
  std::optional<double> offset;  // of both averages

  static constexpr auto spec() {
    using R = AlmacrossoverConfig;
    return config::record<R>("AlmacrossoverConfig", "ALMA Crossover Strategy configuration",
                             config::field("fastPeriod", &R::fast_period, 9u),
                             config::field("slowPeriod", &R::slow_period, 21u),
                             config::field("offset", &R::offset, 0.85));
  }
};

namespace alma_crossover {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace alma_crossover

}  // namespace velmoric::strategies::trend
