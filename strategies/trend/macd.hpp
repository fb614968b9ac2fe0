// Buys when the MACD line of the closes crosses above its signal line and
// sells when it crosses below. Two registrations share the rule and differ
// only in their record's name and texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::trend {

template <config::RecordName Name, config::RecordName Description>
struct MacdLinesConfig {
  std::optional<std::uint32_t> fast_period;
  std::optional<std::uint32_t> slow_period;
  std::optional<std::uint32_t> signal_period;

  static constexpr auto spec() {
    using R = MacdLinesConfig;
    return config::record<R>(Name.view(), Description.view(), config::field("fastPeriod", &R::fast_period, 12u),
                             config::field("slowPeriod", &R::slow_period, 26u),
                             config::field("signalPeriod", &R::signal_period, 9u));
  }
};

using MACDConfig = MacdLinesConfig<"MACDConfig", "MACD Strategy configuration">;
using MacdCrossoverConfig = MacdLinesConfig<"MacdCrossoverConfig", "MACD Crossover Strategy configuration">;

namespace macd {
// The rule of both registrations: `Config` names the record in read
// failures, `short_message` is the minimum-length text.
template <class Config>
StrategyResult<Signals> run_lines(const StrategyInput& input, const std::optional<json::Value>& config,
                                  std::string_view short_message);

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace macd

namespace macd_crossover {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace macd_crossover

}  // namespace velmoric::strategies::trend
