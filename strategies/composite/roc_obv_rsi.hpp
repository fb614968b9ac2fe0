// Volume momentum against RSI levels: buys while the rate of change of
// On-Balance Volume is positive and the RSI at or below oversold, sells while
// it is negative and the RSI at or above overbought.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::composite {

struct RocObvRsiConfig {
  std::optional<std::uint32_t> obv_roc_period;
  std::optional<std::uint32_t> rsi_period;
  std::optional<double> rsi_overbought;
  std::optional<double> rsi_oversold;

  static constexpr auto spec() {
    using R = RocObvRsiConfig;
    return config::record<R>("RocObvRsiConfig", "ROC OBV RSI Strategy configuration",
                             config::field("obvRocPeriod", &R::obv_roc_period, 3u),
                             config::field("rsiPeriod", &R::rsi_period, 14u),
                             config::field("rsiOverbought", &R::rsi_overbought, 70.0),
                             config::field("rsiOversold", &R::rsi_oversold, 30.0));
  }
};

namespace roc_obv_rsi {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace roc_obv_rsi

}  // namespace velmoric::strategies::composite
