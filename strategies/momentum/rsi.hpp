// Buys when the RSI of the closes rises through the oversold level, sells
// when it falls through the overbought level.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::momentum {

// Shared with the strategies that confirm on RSI.
struct RSIConfig {
  std::optional<std::uint32_t> period;
  std::optional<double> oversold;
  std::optional<double> overbought;

  static constexpr auto spec() {
    using R = RSIConfig;
    return config::record<R>("RSIConfig", "RSI Strategy configuration",
                             config::field("period", &R::period, 14u),
                             config::field("oversold", &R::oversold, 30.0),
                             config::field("overbought", &R::overbought, 70.0));
  }
};

// The RSI strategies tune the same three parameters over the same ranges.
inline constexpr std::string_view kRsiOptimizationBounds = R"([
	{"param_name": "period", "min": 5.0, "max": 30.0, "step": 1.0},
	{"param_name": "oversold", "min": 10.0, "max": 40.0, "step": 5.0},
	{"param_name": "overbought", "min": 60.0, "max": 90.0, "step": 5.0}
])";

namespace rsi {
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config);
}  // namespace rsi

}  // namespace velmoric::strategies::momentum
