// Buys when the MACD line crosses over its signal line with the RSI below
// oversold, sells when it crosses under with the RSI above overbought. Two
// registrations trade this rule; they differ in their texts alone.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::composite {

struct RsiMacdConfig {
  std::optional<std::uint32_t> rsi_period;
  std::optional<double> rsi_oversold;
  std::optional<double> rsi_overbought;
  std::optional<std::uint32_t> macd_fast_period;
  std::optional<std::uint32_t> macd_slow_period;
  std::optional<std::uint32_t> macd_signal_period;

  static constexpr auto spec() {
    using R = RsiMacdConfig;
    return config::record<R>("RsiMacdConfig", "RSI MACD Strategy configuration",
                             config::field("rsiPeriod", &R::rsi_period, 14u),
                             config::field("rsiOversold", &R::rsi_oversold, 30.0),
                             config::field("rsiOverbought", &R::rsi_overbought, 70.0),
                             config::field("macdFastPeriod", &R::macd_fast_period, 12u),
                             config::field("macdSlowPeriod", &R::macd_slow_period, 26u),
                             config::field("macdSignalPeriod", &R::macd_signal_period, 9u));
  }
};

// The rule of both registrations; `label` names the strategy in the
// too-few-closes message.
StrategyResult<Signals> macd_rsi_signals(const StrategyInput& input, const std::optional<json::Value>& config,
                                         std::string_view label);

namespace macd_rsi {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace macd_rsi

}  // namespace velmoric::strategies::composite
