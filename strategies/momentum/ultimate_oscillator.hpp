// Buys when the Ultimate Oscillator rises through the oversold level and
// sells when it falls through the overbought level.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::momentum {

struct UltimateOscillatorConfig {
  std::optional<std::uint32_t> period1;
  std::optional<std::uint32_t> period2;
  std::optional<std::uint32_t> period3;
  std::optional<double> overbought;
  std::optional<double> oversold;

  static constexpr auto spec() {
    using R = UltimateOscillatorConfig;
    return config::record<R>("UltimateOscillatorConfig", "Ultimate Oscillator Strategy configuration",
                             config::field("period1", &R::period1, 7u), config::field("period2", &R::period2, 14u),
                             config::field("period3", &R::period3, 28u),
                             config::field("overbought", &R::overbought, 70.0),
                             config::field("oversold", &R::oversold, 30.0));
  }
};

namespace ultimate_oscillator {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace ultimate_oscillator

}  // namespace velmoric::strategies::momentum
