// Scores that combine several ratios of a report into one number.
#pragma once

#include <vector>

#include "factors/utils/rules.hpp"

namespace velmoric::factors::composite {

// A simplified Altman Z: profitability, turnover and market value against
// liabilities, over positive total assets; nothing when it is not finite.
rule::Value altman_z(const FundamentalPointData& d);
// Earnings yield plus return on capital, as raw ratios; nothing unless the
// sum is positive.
rule::Value magic_formula_score(const FundamentalPointData& d);

// A six-test Piotroski F-score: each report against the previous report of
// its symbol by date (stable), from the second report of a symbol on, dated
// by the report's date. Symbols in first-appearance order.
Points piotroski_f_score(std::vector<FundamentalPoint> reports);

}  // namespace velmoric::factors::composite
