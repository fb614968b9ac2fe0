/*
 * Computes growth factors over each symbol's reports ordered by filing date. over_histories groups
 * the reports with utils::histories_by_symbol and hands each history, as a span of pointers, to a
 * rule that appends points. Neighbour growth comes from utils::growth::neighbour_growth, and
 * whole-history and five-report rates from utils::growth::compound.
 */
#include "factors/growth/history.hpp"

#include <span>

#include "factors/utils/groups.hpp"
#include "factors/utils/growth.hpp"
#include "factors/value/ratios.hpp"

namespace velmoric::factors::growth {

namespace {

using namespace rule;
using History = std::span<const FundamentalPoint* const>;
using utils::growth::compound;

// Dividing a filing-date difference by this gives years only when filing dates are in
// milliseconds.
constexpr double kYear = 31557600000.0;  // 365.25 days

template <class Rule>
Points over_histories(const std::vector<FundamentalPoint>& reports, Rule rule) {
  Points out;
  // Each span points into reports, which is held by reference and must outlive every rule call.
  for (const auto& history : utils::histories_by_symbol(reports, &FundamentalPoint::filing_date))
    rule(History(history), out);
  return out;
}

// First report to last, per year elapsed between their filings.
void first_to_last(History h, Figure figure, Points& out) {
  if (h.size() < 2) return;
  const FundamentalPoint &first = *h.front(), &last = *h.back();
  const Value f = first.data.*figure, l = last.data.*figure;
  // A zero, negative or NaN first value is rejected, so the ratio never divides by it.
  if (!f || !l || !(*f > 0.0)) return;
  // E.g. filings two years apart with EPS going from 1 to 4 give compound(4, 0.5).
  const double years = (last.filing_date - first.filing_date) / kYear;
  // Equal filing dates give zero years and are skipped, so 1 / years never divides by zero.
  if (!(years > 0.0)) return;
  out.push_back(FactorPoint{last.symbol, last.filing_date, compound(*l / *f, 1.0 / years)});
}

}  // namespace

Points eps_growth_qo_q(std::vector<FundamentalPoint> reports) {
  return over_histories(reports, [](History h, Points& out) { utils::growth::neighbour_growth(h, fig(&D::eps), out); });
}

Points growth_eps(std::vector<FundamentalPoint> reports) { return eps_growth_qo_q(std::move(reports)); }

Points free_cash_flow_growth(std::vector<FundamentalPoint> reports) {
  return over_histories(reports, [](History h, Points& out) {
    utils::growth::neighbour_growth(h, value::detail::free_cash_flow, out);
  });
}

Points eps_growth_10_year(std::vector<FundamentalPoint> reports) {
  return over_histories(reports, [](History h, Points& out) { first_to_last(h, &D::eps, out); });
}

Points share_count_growth(std::vector<FundamentalPoint> reports) {
  return over_histories(reports, [](History h, Points& out) { first_to_last(h, &D::shares_outstanding, out); });
}

Points five_y_revenue_growth_per_share(std::vector<FundamentalPoint> reports) {
  static constexpr std::size_t kBack = 5;
  static constexpr auto per_share = fig(&D::revenue) / positive(fig(&D::shares_outstanding));
  // The base needs positive revenue as well as shares, while the current value may be zero or
  // negative.
  static constexpr auto base_per_share = positive(fig(&D::revenue)) / positive(fig(&D::shares_outstanding));
  return over_histories(reports, [](History h, Points& out) {
    for (std::size_t k = kBack; k < h.size(); ++k) {
      const Value now = per_share.eval(h[k]->data);
      if (!now) continue;
      const Value base = base_per_share.eval(h[k - kBack]->data);
      if (!base) continue;
      // The exponent 0.2 spreads the change over five report steps; e.g. revenue per share going
      // from 2 to 4 gives compound(2, 0.2).
      out.push_back(FactorPoint{h[k]->symbol, h[k]->filing_date, compound(*now / *base, 0.2)});
    }
  });
}

}  // namespace velmoric::factors::growth
