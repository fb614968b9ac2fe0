// Optimisation ranges that several volatility strategies tune alike.
#pragma once

#include <string_view>

namespace velmoric::strategies::volatility {

// Periods tune from 5 to 50 in whole steps, inside the 2 to 100 that the strategies validate.
inline constexpr std::string_view kPeriodBounds = R"([
		{"param_name": "period", "min": 5.0, "max": 50.0, "step": 1.0}
	])";

// The multiplier tunes in tenths from 1 to 5.
inline constexpr std::string_view kPeriodMultiplierBounds = R"([
		{"param_name": "period", "min": 5.0, "max": 50.0, "step": 1.0},
		{"param_name": "multiplier", "min": 1.0, "max": 5.0, "step": 0.1}
	])";

// stdDev tunes in tenths from 1 to 3.
inline constexpr std::string_view kPeriodStdDevBounds = R"([
		{"param_name": "period", "min": 5.0, "max": 50.0, "step": 1.0},
		{"param_name": "stdDev", "min": 1.0, "max": 3.0, "step": 0.1}
	])";

}  // namespace velmoric::strategies::volatility
