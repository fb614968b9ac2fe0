// The Arnaud Legoux average of the closes standing above or below their
// Hull average by more than a threshold, in price units: a state repeated
// on every bar on which it holds.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::trend {

struct AlmahmaDivergenceConfig {
  std::optional<std::uint32_t> fast_period;  // of the ALMA
  std::optional<std::uint32_t> slow_period;  // of the HMA
  std::optional<double> offset;
  std::optional<double> divergence_threshold;

  static constexpr auto spec() {
    using R = AlmahmaDivergenceConfig;
    return config::record<R>("AlmahmaDivergenceConfig", "ALMA HMA Divergence Strategy configuration",
                             config::field("fastPeriod", &R::fast_period, 9u),
                             config::field("slowPeriod", &R::slow_period, 21u),
                             config::field("offset", &R::offset, 0.85),
                             config::field("divergenceThreshold", &R::divergence_threshold, 0.01));
  }
};

namespace alma_hma_divergence {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace alma_hma_divergence

}  // namespace velmoric::strategies::trend
