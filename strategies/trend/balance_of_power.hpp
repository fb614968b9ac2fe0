// Buys when the balance of power, (close - open) over the bar's range,
// crosses above zero and sells when it crosses below.
#pragma once

#include <optional>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::trend {

// The period is read and published, but the balance of power has no window.
using BalanceOfPowerConfig =
    config::PeriodConfig<"BalanceOfPowerConfig", 14, "Balance of Power Strategy configuration">;

namespace balance_of_power {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace balance_of_power

}  // namespace velmoric::strategies::trend
