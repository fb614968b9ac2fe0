// Trades the distribution leg of accumulation, manipulation and
// distribution: the breakout opposite a sweep that was taken back.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::patterns {

// Settings for the power of three detector; spec() gives each optional field its JSON key and
// default, for instance accumulationPeriod 20 and manipulationBars 5.
struct PowerOfThreeConfig {
  std::optional<std::uint32_t> accumulation_period;
  std::optional<double> accumulation_threshold;
  std::optional<double> manipulation_threshold;
  // Unlike the other three fields, this one has no tuning range listed in the registration.
  std::optional<std::uint32_t> manipulation_bars;

  static constexpr auto spec() {
    using R = PowerOfThreeConfig;
    return config::record<R>("PowerOfThreeConfig", "Power of Three (AMD) Strategy configuration",
                             config::field("accumulationPeriod", &R::accumulation_period, 20u),
                             config::field("accumulationThreshold", &R::accumulation_threshold, 0.015),
                             config::field("manipulationThreshold", &R::manipulation_threshold, 0.005),
                             config::field("manipulationBars", &R::manipulation_bars, 5u));
  }
};

namespace power_of_three {
// Returns the signals, or a config or detector error; there is no bar floor.
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace power_of_three

}  // namespace velmoric::strategies::patterns
