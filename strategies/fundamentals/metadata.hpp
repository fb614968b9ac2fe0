// The self-description of the strategies that have a Python function of
// their own (the fundamental, multi-input and portfolio strategies). They are
// not registered technical strategies: the registry queries and run_strategy
// know nothing of them, and these lookups know nothing of those.
#pragma once

#include <optional>
#include <string_view>

#include "core/json.hpp"

namespace velmoric::strategies::fundamentals {

// The metadata record ("category", "default_timeframes", "description",
// "id", "name") of the strategy whose Python function is `name`, matched
// byte for byte; nullopt for any other name.
std::optional<json::Value> strategy_metadata(std::string_view name);

// The defaults record ("optimization_bounds", "params") of the same strategy.
std::optional<json::Value> strategy_defaults(std::string_view name);

}  // namespace velmoric::strategies::fundamentals
