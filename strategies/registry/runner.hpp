// Lookup of the registered technical strategies by id. The map is built
// from the registration list on first use and never changes afterwards.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "core/json.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies {

// The run operation registered under `id` (exact, case-sensitive match);
// null when there is none.
RunFn find_strategy(std::string_view id);

// Runs the strategy registered under `id`. The error is the text to report:
// "Unknown strategy: <id>", or the strategy error's display text.
std::expected<Signals, std::string> run_strategy(std::string_view id, const StrategyInput& input,
                                                 std::optional<json::Value> config);

}  // namespace velmoric::strategies
