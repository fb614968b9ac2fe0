// Buys when the close crosses over its VWAP with the RSI at or below
// oversold, sells when it crosses under with the RSI at or above overbought.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::composite {

struct VwapRsiConfig {
  std::optional<std::uint32_t> vwap_period;
  std::optional<std::uint32_t> rsi_period;
  std::optional<double> oversold;
  std::optional<double> overbought;

  static constexpr auto spec() {
    using R = VwapRsiConfig;
    return config::record<R>("VwapRsiConfig", "VWAP RSI Strategy configuration",
                             config::field("vwapPeriod", &R::vwap_period, 14u),
                             config::field("rsiPeriod", &R::rsi_period, 14u),
                             config::field("oversold", &R::oversold, 30.0),
                             config::field("overbought", &R::overbought, 70.0));
  }
};

namespace vwap_rsi {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace vwap_rsi

}  // namespace velmoric::strategies::composite
