// Buys when the close crosses over its simple moving average with the RSI at
// or below oversold, sells when it crosses under it with the RSI at or above
// overbought.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::composite {

struct MaRsiConfig {
  std::optional<std::uint32_t> ma_period;
  std::optional<std::uint32_t> rsi_period;
  std::optional<double> oversold;
  std::optional<double> overbought;

  static constexpr auto spec() {
    using R = MaRsiConfig;
    return config::record<R>("MaRsiConfig", "MA RSI Strategy configuration",
                             config::field("maPeriod", &R::ma_period, 20u),
                             config::field("rsiPeriod", &R::rsi_period, 14u),
                             config::field("oversold", &R::oversold, 30.0),
                             config::field("overbought", &R::overbought, 70.0));
  }
};

namespace ma_rsi {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace ma_rsi

}  // namespace velmoric::strategies::composite
