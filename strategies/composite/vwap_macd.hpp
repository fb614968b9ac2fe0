// Signals when price and momentum turn on the same bar: the close crossing
// its 14-bar VWAP and the MACD line crossing its signal line, both upward
// for a buy, both downward for a sell.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::composite {

struct VwapMacdConfig {
  std::optional<std::uint32_t> macd_fast_period;
  std::optional<std::uint32_t> macd_slow_period;
  std::optional<std::uint32_t> macd_signal_period;

  static constexpr auto spec() {
    using R = VwapMacdConfig;
    return config::record<R>("VwapMacdConfig", "VWAP MACD Strategy configuration",
                             config::field("macdFastPeriod", &R::macd_fast_period, 12u),
                             config::field("macdSlowPeriod", &R::macd_slow_period, 26u),
                             config::field("macdSignalPeriod", &R::macd_signal_period, 9u));
  }
};

namespace vwap_macd {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace vwap_macd

}  // namespace velmoric::strategies::composite
