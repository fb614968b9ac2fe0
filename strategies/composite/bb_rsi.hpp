// Buys when the close crosses back over the lower Bollinger band with the RSI
// at or below oversold, sells when it crosses back under the upper band with
// the RSI at or above overbought.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::composite {

struct BbRsiConfig {
  std::optional<std::uint32_t> bb_period;
  std::optional<double> bb_std_dev;
  std::optional<std::uint32_t> rsi_period;
  std::optional<double> rsi_oversold;
  std::optional<double> rsi_overbought;

  static constexpr auto spec() {
    using R = BbRsiConfig;
    return config::record<R>("BbRsiConfig", "BB RSI Strategy configuration",
                             config::field("bbPeriod", &R::bb_period, 20u),
                             config::field("bbStdDev", &R::bb_std_dev, 2.0),
                             config::field("rsiPeriod", &R::rsi_period, 14u),
                             config::field("rsiOversold", &R::rsi_oversold, 30.0),
                             config::field("rsiOverbought", &R::rsi_overbought, 70.0));
  }
};

namespace bb_rsi {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace bb_rsi

}  // namespace velmoric::strategies::composite
