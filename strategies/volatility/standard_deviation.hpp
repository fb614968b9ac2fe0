// Dispersion of the closes against an absolute level: `standard_deviation`
// buys while the population deviation of the window lies below its threshold
// and sells while it lies above; `variance_stop` does the same with the
// variance.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::volatility {

struct StandardDeviationConfig {
  std::optional<std::uint32_t> period;
  std::optional<double> threshold;

  static constexpr auto spec() {
    using R = StandardDeviationConfig;
    return config::record<R>("StandardDeviationConfig", "Standard Deviation Strategy configuration",
                             config::field("period", &R::period, 14u), config::field("threshold", &R::threshold, 2.0));
  }
};

struct VarianceStopConfig {
  std::optional<std::uint32_t> period;
  std::optional<double> multiplier;

  static constexpr auto spec() {
    using R = VarianceStopConfig;
    return config::record<R>("VarianceStopConfig", "Variance Stop Strategy configuration",
                             config::field("period", &R::period, 14u),
                             config::field("multiplier", &R::multiplier, 2.0));
  }
};

namespace standard_deviation {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace standard_deviation

namespace variance_stop {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace variance_stop

}  // namespace velmoric::strategies::volatility
