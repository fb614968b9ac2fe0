// The average true range as a yardstick: `atr_threshold` buys bars whose own
// range is narrower than a multiple of the ATR and sells wider ones;
// `atr_volatility_threshold` buys while the ATR lies below a fixed level and
// sells while it lies above.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::volatility {

struct AtrThresholdConfig {
  std::optional<std::uint32_t> period;
  std::optional<double> multiplier;

  static constexpr auto spec() {
    using R = AtrThresholdConfig;
    return config::record<R>("AtrThresholdConfig", "ATR Threshold Strategy configuration",
                             config::field("period", &R::period, 14u),
                             config::field("multiplier", &R::multiplier, 2.0));
  }
};

struct AtrVolatilityThresholdConfig {
  std::optional<std::uint32_t> period;
  std::optional<double> volatility_threshold;

  static constexpr auto spec() {
    using R = AtrVolatilityThresholdConfig;
    return config::record<R>("AtrVolatilityThresholdConfig", "ATR Volatility Threshold Strategy configuration",
                             config::field("period", &R::period, 14u),
                             config::field("volatilityThreshold", &R::volatility_threshold, 1.2));
  }
};

// The ATR line of the input, the closes standing in for absent highs or lows.
StrategyResult<indicators::Series> atr_line(const StrategyInput& input, std::uint32_t period);

namespace atr_threshold {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace atr_threshold

namespace atr_volatility_threshold {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace atr_volatility_threshold

}  // namespace velmoric::strategies::volatility
