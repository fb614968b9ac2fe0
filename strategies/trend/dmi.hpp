// Signals only where the average directional index rises through its
// threshold, in the direction of the stronger directional indicator.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::trend {

// One period smooths both directional indicators and their average;
// `periodDi` is read, checked and published but enters no computation.
struct DmiConfig {
  std::optional<std::uint32_t> period_di;
  std::optional<std::uint32_t> period_adx;
  std::optional<double> adx_threshold;

  static constexpr auto spec() {
    using R = DmiConfig;
    return config::record<R>("DmiConfig", "DMI Strategy configuration", config::field("periodDi", &R::period_di, 14u),
                             config::field("periodAdx", &R::period_adx, 14u),
                             config::field("adxThreshold", &R::adx_threshold, 25.0));
  }
};

namespace dmi {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace dmi

}  // namespace velmoric::strategies::trend
