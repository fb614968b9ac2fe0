// Ratios of report figures for the screens that judge one. Every screen forms
// its ratios here, so that the guards on their divisors are decided once and
// the definitions can be handed over to the factor library in one place.
#pragma once

#include <optional>

#include "factors/utils/rules.hpp"
#include "factors/value/ratios.hpp"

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

// The same ratios as figures that a table of criteria can name: rule
// expressions of the factor library, which yield nothing when a field is
// absent or a divisor fails its guard. A loss over a negative base is never a
// positive return nor a cheap multiple, so these divisors must be positive.
namespace figures {
using namespace factors::rule;
inline constexpr auto price_to_earnings = fig(&D::market_cap) / positive(fig(&D::net_income));
inline constexpr auto return_on_equity = fig(&D::net_income) / positive(fig(&D::shareholders_equity));
inline constexpr auto debt_to_equity = fig(&D::total_liabilities) / positive(fig(&D::shareholders_equity));
inline constexpr auto interest_coverage =
    std::get<factors::row_index(factors::value::ratios, "debt_service_coverage_ratio")>(factors::value::ratios).value;
}  // namespace figures

}  // namespace velmoric::strategies::fundamentals
