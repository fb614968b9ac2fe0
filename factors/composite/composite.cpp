/*
 * Computes composite scores from fundamental report figures. altman_z and magic_formula_score each
 * read one report. piotroski_f_score groups reports by symbol with utils::histories_by_symbol,
 * ordered by report date, and scores each report against the one before it with f_score. The
 * single-report scores give no value rather than a non-finite or non-positive result.
 */
#include "factors/composite/composite.hpp"

#include <cmath>

#include "factors/utils/groups.hpp"

namespace velmoric::factors::composite {

rule::Value altman_z(const FundamentalPointData& d) {
  // Rejects absent, zero, negative and NaN total assets; the negated > test is what lets NaN fail.
  if (!d.total_assets || !(*d.total_assets > 0.0)) return std::nullopt;
  const double ta = *d.total_assets;
  // The terms are added in this order; the order fixes the rounding.
  double z = 0.0;
  // Assigns rather than adds, as this is the first term; a term whose figures are absent
  // contributes nothing, so a report with only total assets scores just the two constants added
  // below.
  if (d.net_income) z = (*d.net_income / ta) * 3.3;
  if (d.revenue) z += (*d.revenue / ta) * 0.999;
  // Market value over liabilities counts only when both are present and liabilities are positive.
  if (d.market_cap && d.total_liabilities && *d.total_liabilities > 0.0)
    z += (*d.market_cap / *d.total_liabilities) * 0.6;
  z = z + 0.12;
  z = z + 0.27999999999999997;
  // A term that overflows to infinity, or a NaN figure, ends here as no value.
  if (!std::isfinite(z)) return std::nullopt;
  return z;
}

rule::Value magic_formula_score(const FundamentalPointData& d) {
  double earnings_yield = 0.0;
  if (d.eps && d.market_cap && d.shares_outstanding && *d.shares_outstanding > 0.0) {
    // Price is market cap per share; e.g. a market cap of 1000 over 100 shares gives 10, and eps 2
    // then yields an earnings yield of 0.2.
    const double price = *d.market_cap / *d.shares_outstanding;
    if (price > 0.0) earnings_yield = *d.eps / price;
  }
  double return_on_capital = 0.0;
  if (d.net_income && d.total_assets && d.total_liabilities && *d.total_assets > 0.0) {
    // Capital is assets less half the liabilities; e.g. assets 100 and liabilities 40 give 80.
    const double capital = *d.total_assets + *d.total_liabilities * -0.5;
    if (capital > 0.0) return_on_capital = *d.net_income / capital;
  }
  const double score = earnings_yield + return_on_capital;
  // Both parts default to 0, so a report that forms neither part, or whose sum is zero, negative
  // or NaN, gives no value.
  if (!(score > 0.0)) return std::nullopt;
  return score;
}

namespace {

using namespace rule;

// Ratios the tests compare; each counts as 0 when it cannot be formed.
constexpr auto roa = or0(fig(&D::net_income) / positive(fig(&D::total_assets)));
constexpr auto leverage = or0(fig(&D::total_liabilities) / positive(fig(&D::total_assets)));
constexpr auto margin = or0(fig(&D::net_income) / positive(fig(&D::revenue)));

double f_score(const D& prev, const D& cur) {
  // Dereferences without a presence check, so each operand passed in must come from a rule that
  // yields a value.
  const auto above = [](const Value& a, const Value& b) { return *a > *b; };
  int score = 0;
  // Each test adds its bool as 0 or 1, so the score runs from 0 to 6.
  score += cur.net_income && *cur.net_income > 0.0;
  score += cur.operating_cash_flow && *cur.operating_cash_flow > 0.0;
  score += above(fig0(&D::operating_cash_flow).eval(cur), fig0(&D::net_income).eval(cur));
  score += above(roa.eval(cur), roa.eval(prev));
  // Arguments are swapped: the test scores when leverage fell since the previous report.
  score += above(leverage.eval(prev), leverage.eval(cur));
  score += above(margin.eval(cur), margin.eval(prev));
  return score;
}

}  // namespace

Points piotroski_f_score(std::vector<FundamentalPoint> reports) {
  Points out;
  // k starts at 1 because each report is scored against history[k - 1]; a symbol with one report
  // emits nothing.
  for (const auto& history : utils::histories_by_symbol(reports, &FundamentalPoint::date))
    for (std::size_t k = 1; k < history.size(); ++k)
      out.push_back(FactorPoint{history[k]->symbol, history[k]->date, f_score(history[k - 1]->data, history[k]->data)});
  return out;
}

}  // namespace velmoric::factors::composite
