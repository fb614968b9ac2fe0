// Buys while the RSI is at or below oversold and On-Balance Volume rises,
// sells while it is at or above overbought and OBV falls. Configured as the
// RSI strategy is.
#pragma once

#include <optional>

#include "strategies/momentum/rsi.hpp"

namespace velmoric::strategies::composite::obv_rsi {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace velmoric::strategies::composite::obv_rsi
