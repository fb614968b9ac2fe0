/*
 * Scores earnings quality from one report's figures. It also runs named rows of the quality ratios
 * table, picked by row_index, as plain points or, through run<JudgedPoint>, as judged ones.
 */
#include "factors/quality/quality.hpp"

#include <cmath>

#include "factors/quality/ratios.hpp"

namespace velmoric::factors::quality {

namespace {
double clamp01(double x) { return std::min(std::max(x, 0.0), 1.0); }
}  // namespace

rule::Value quality_of_earnings(const FundamentalPointData& d) {
  // All three figures are needed, while the revenue and current items only decide which weights
  // count.
  if (!d.net_income || !d.operating_cash_flow || !d.total_assets) return std::nullopt;
  const double ni = *d.net_income, ocf = *d.operating_cash_flow;
  // The components are summed in this order; the order fixes the rounding.
  double score = 0.0, weight = 0.0;
  // Zero total assets makes accruals non-finite, and the 0.4 component then drops out of both
  // score and weight.
  const double accruals = (ni - ocf) / *d.total_assets;
  if (std::isfinite(accruals)) {
    score = 0.4 * std::max(1.0 - std::fabs(accruals), 0.0);
    weight = 0.4;
  }
  // When net income is 0, a cash flow of 0 as well earns half marks, 0.15 of 0.3, and a non-zero
  // cash flow drops the component.
  if (ni != 0.0) {
    score += 0.3 * clamp01(ocf / ni);
    weight += 0.3;
  } else if (ocf == 0.0) {
    score += 0.15;
    weight += 0.3;
  }
  if (d.revenue && *d.revenue > 0.0 && d.gross_profit) {
    score += 0.2 * clamp01(*d.gross_profit / *d.revenue);
    weight += 0.2;
  }
  if (d.current_assets && d.current_liabilities && *d.current_liabilities > 0.0) {
    // A current ratio of 1 scores 0 and 3 or more scores full; e.g. 2 gives 0.5 of the 0.1.
    score += 0.1 * clamp01((*d.current_assets / *d.current_liabilities - 1.0) * 0.5);
    weight += 0.1;
  }
  // Dividing by the weights present rescales to 0..1; e.g. accruals of 0.25 alone give 0.4 * 0.75
  // / 0.4 = 0.75. With no usable component the score is 0, not absent.
  return weight > 0.0 ? score / weight : 0.0;
}

Points return_on_equity(std::vector<FundamentalPoint> reports) {
  // row_index must be a constant expression here, since it picks the tuple element for std::get.
  return std::get<row_index(ratios, "return_on_equity")>(ratios).run(std::move(reports));
}

Points debt_to_equity(std::vector<FundamentalPoint> reports) {
  return std::get<row_index(ratios, "debt_to_equity")>(ratios).run(std::move(reports));
}

JudgedPoints return_on_equity_judged(std::vector<FundamentalPoint> reports) {
  return std::get<row_index(ratios, "return_on_equity")>(ratios).run<JudgedPoint>(std::move(reports));
}

JudgedPoints debt_to_equity_judged(std::vector<FundamentalPoint> reports) {
  return std::get<row_index(ratios, "debt_to_equity")>(ratios).run<JudgedPoint>(std::move(reports));
}

}  // namespace velmoric::factors::quality
