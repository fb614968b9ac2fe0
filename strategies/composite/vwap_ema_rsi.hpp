// Triple confluence: a fast EMA crossing its slow EMA counts only with the
// close on the same side of its 14-bar VWAP and the RSI on the same side of
// 50.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::composite {

// `rsiOversold` and `rsiOverbought` are read, reported and described; the
// rule compares the RSI with 50.
struct VwapEmaRsiConfig {
  std::optional<std::uint32_t> ema_fast_period;
  std::optional<std::uint32_t> ema_slow_period;
  std::optional<std::uint32_t> rsi_period;
  std::optional<double> rsi_oversold;
  std::optional<double> rsi_overbought;

  static constexpr auto spec() {
    using R = VwapEmaRsiConfig;
    return config::record<R>("VwapEmaRsiConfig", "VWAP EMA RSI Strategy configuration",
                             config::field("emaFastPeriod", &R::ema_fast_period, 5u),
                             config::field("emaSlowPeriod", &R::ema_slow_period, 20u),
                             config::field("rsiPeriod", &R::rsi_period, 14u),
                             config::field("rsiOversold", &R::rsi_oversold, 30.0),
                             config::field("rsiOverbought", &R::rsi_overbought, 70.0));
  }
};

namespace vwap_ema_rsi {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace vwap_ema_rsi

}  // namespace velmoric::strategies::composite
