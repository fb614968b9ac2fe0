// The RSI level crossing with stricter checks: a single range for the
// period, one for both levels, and oversold below overbought.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::momentum {

struct Rsi2Config {
  std::optional<std::uint32_t> period;
  std::optional<double> overbought;
  std::optional<double> oversold;

  static constexpr auto spec() {
    using R = Rsi2Config;
    return config::record<R>("Rsi2Config", "RSI2 Strategy configuration", config::field("period", &R::period, 14u),
                             config::field("overbought", &R::overbought, 70.0),
                             config::field("oversold", &R::oversold, 30.0));
  }
};

namespace rsi2 {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace rsi2

}  // namespace velmoric::strategies::momentum
