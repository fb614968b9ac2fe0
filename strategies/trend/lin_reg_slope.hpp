// Follows the direction in which the linear-regression value of the closes
// moves over a number of bars, on every bar on which the average
// directional index stands above its threshold.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::trend {

struct LinregSlopeConfig {
  std::optional<std::uint32_t> period;        // regression window
  std::optional<std::uint32_t> slope_period;  // bars over which the regression value's change is taken
  std::optional<std::uint32_t> period_adx;
  std::optional<double> adx_threshold;

  static constexpr auto spec() {
    using R = LinregSlopeConfig;
    return config::record<R>("LinregSlopeConfig", "Linear Regression Slope Strategy configuration",
                             config::field("period", &R::period, 20u),
                             config::field("slopePeriod", &R::slope_period, 10u),
                             config::field("periodAdx", &R::period_adx, 14u),
                             config::field("adxThreshold", &R::adx_threshold, 25.0));
  }
};

namespace lin_reg_slope {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace lin_reg_slope

}  // namespace velmoric::strategies::trend
