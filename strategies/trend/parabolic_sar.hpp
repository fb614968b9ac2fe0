// Signals where the close moves to the other side of the parabolic SAR: a
// buy on the bar it rises above the stop, a sell on the bar it falls to or
// below it.
#pragma once

#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::trend {

// The largest acceleration defaults to the step itself, so with the
// defaults the stop's acceleration never grows.
struct ParabolicSarConfig {
  std::optional<double> step;
  std::optional<double> max_step;

  static constexpr auto spec() {
    using R = ParabolicSarConfig;
    return config::record<R>("ParabolicSarConfig", "Parabolic SAR Strategy configuration",
                             config::field("step", &R::step, 0.02), config::field("maxStep", &R::max_step, 0.02));
  }
};

namespace parabolic_sar {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace parabolic_sar

}  // namespace velmoric::strategies::trend
