// Growth between reports: the rule every growth factor measures by, and the
// pairing of neighbouring reports in a company's history.
#pragma once

#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <string_view>

#include "factors/utils/groups.hpp"
#include "factors/utils/rules.hpp"

namespace velmoric::factors::utils::growth {

// The change from an earlier figure p to a later one c relative to the size
// of p, (c - p) / |p|: its sign is the direction of the change also from a
// negative base, so a loss that deepens is never a positive return. Nothing
// when p is 0.
inline std::optional<double> change(double p, double c) {
  if (p == 0.0) return std::nullopt;
  return (c - p) / std::fabs(p);
}

// The rate per period that compounds to `ratio` (a later figure over a
// positive earlier one) in 1 / `exponent` periods: ratio^exponent - 1. A
// figure that turned negative has no real rate; the power is NaN for most
// exponents, and for an even whole one it would be positive and pass a loss
// off as growth, so it is NaN there too.
inline double compound(double ratio, double exponent) {
  const double grown = std::pow(ratio, exponent);
  if (ratio < 0.0 && grown > 0.0) return std::numeric_limits<double>::quiet_NaN();
  return grown - 1.0;
}

struct AnyPair {
  constexpr bool operator()(const FundamentalPoint&, const FundamentalPoint&) const { return true; }
};

// For each neighbouring pair (earlier, later) of a sorted history that
// `pair_ok` admits, where both reports give the figure and the earlier one is
// not 0: the later report's symbol and filing date with the change. A report
// without the figure still holds its place, so it breaks both pairs it is in.
template <rule::Expr Figure, class PairTest = AnyPair>
void neighbour_growth(std::span<const FundamentalPoint* const> history, const Figure& figure, Points& out,
                      PairTest pair_ok = {}) {
  for (std::size_t k = 1; k < history.size(); ++k) {
    const FundamentalPoint &earlier = *history[k - 1], &later = *history[k];
    if (!pair_ok(earlier, later)) continue;
    const rule::Value c = figure.eval(later.data);
    if (!c) continue;
    const rule::Value p = figure.eval(earlier.data);
    if (!p) continue;
    if (auto g = change(*p, *c)) out.push_back(FactorPoint{later.symbol, later.filing_date, *g});
  }
}

// Year-over-year growth of the figure named by `metric` ("eps", "revenue",
// "cost_and_expenses" or "costAndExpenses"; any other text gives no point):
// each report against the previous report of its symbol and fiscal period,
// by `date`, when that one lies about a year earlier. Symbols, then periods
// within a symbol, in first-appearance order; within a period ascending by
// date. The input is only read.
Points yoy_growth(std::span<const FundamentalPoint> fundamentals, std::string_view metric);

}  // namespace velmoric::factors::utils::growth
