// Trades the close crossing the last confirmed swing high or low, or the
// trend line through the latest swings. A change of character trades like any
// other break.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::patterns {

struct BreakOfStructureConfig {
  std::optional<std::uint32_t> lookaround;
  std::optional<std::string> mode;
  std::optional<std::uint32_t> trendline_points;

  static constexpr auto spec() {
    using R = BreakOfStructureConfig;
    return config::record<R>("BreakOfStructureConfig", "Break of Structure Strategy configuration",
                             config::field("lookaround", &R::lookaround, 2u),
                             config::field("mode", &R::mode, "horizontal", R"("horizontal" | "trendline" | "either")"),
                             config::field("trendlinePoints", &R::trendline_points, 3u));
  }
};

namespace break_of_structure {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace break_of_structure

}  // namespace velmoric::strategies::patterns
