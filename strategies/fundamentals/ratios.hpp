// A guarded ratio of two optional figures, for a screen that divides outside
// the rule expressions of report_figures.hpp.
#pragma once

#include <optional>

namespace velmoric::strategies::fundamentals {

enum class Divisor {
  NonZero,   // any divisor but 0
  Positive,  // a divisor at or below 0 gives no ratio (a loss over a negative base is no return)
};

// Nothing when a figure is absent or the divisor fails its guard.
inline std::optional<double> ratio(std::optional<double> numerator, std::optional<double> divisor, Divisor guard) {
  if (!numerator || !divisor) return std::nullopt;
  if (guard == Divisor::Positive ? !(*divisor > 0.0) : *divisor == 0.0) return std::nullopt;
  return *numerator / *divisor;
}

}  // namespace velmoric::strategies::fundamentals
