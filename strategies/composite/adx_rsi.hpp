// Takes RSI extremes only while the ADX says the market trends: a buy when
// the ADX is above the threshold and the RSI below oversold, a sell when it
// is above the threshold and the RSI above overbought.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::composite {

struct AdxRsiConfig {
  std::optional<std::uint32_t> adx_period;
  std::optional<double> trend_threshold;
  std::optional<std::uint32_t> rsi_period;
  std::optional<double> oversold;
  std::optional<double> overbought;

  static constexpr auto spec() {
    using R = AdxRsiConfig;
    return config::record<R>("AdxRsiConfig", "ADX RSI Strategy configuration",
                             config::field("adxPeriod", &R::adx_period, 14u),
                             config::field("trendThreshold", &R::trend_threshold, 25.0),
                             config::field("rsiPeriod", &R::rsi_period, 14u),
                             config::field("oversold", &R::oversold, 30.0),
                             config::field("overbought", &R::overbought, 70.0));
  }
};

namespace adx_rsi {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace adx_rsi

}  // namespace velmoric::strategies::composite
