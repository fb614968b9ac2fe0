// The MACD and RSI confirmation under its second registration.
#pragma once

#include <optional>

#include "strategies/composite/macd_rsi.hpp"

namespace velmoric::strategies::composite::rsi_macd {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace velmoric::strategies::composite::rsi_macd
