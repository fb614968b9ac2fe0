// The value factors that read one report at a time: valuation, cash
// generation and debt load.
#pragma once

#include "factors/utils/rules.hpp"

namespace velmoric::factors::value {

namespace detail {
using namespace rule;
// Terms several rows share.
inline constexpr auto free_cash_flow = fig(&D::operating_cash_flow) - fig0(&D::capital_expenditure);
// If the share count is 0 or below, there is no price per share, and no point for the earnings
// yield or price to earnings rows built on it.
inline constexpr auto price_per_share = fig(&D::market_cap) / positive(fig(&D::shares_outstanding));
// An absent cash balance counts as 0, so net debt falls back to total debt. An absent total debt
// gives nothing.
inline constexpr auto net_debt = fig(&D::total_debt) - fig0(&D::cash_and_equivalents);
// EBITDA minus operating income, floored at 0, and 0 when either is absent. EBITDA 120 and
// operating income 100 give 20, while 90 and 100 give 0, so the ebitdar divisor still forms from
// operating income alone.
inline constexpr auto depreciation_estimate = or0(max0(fig(&D::ebitda) - fig(&D::operating_income)));
// Market cap plus total debt, required above zero, divides both weights of the wacc row. Market
// cap 60 and debt 40 give 0.6 × 0.08 + 0.4 × 0.04 × 0.79 = 0.06064.
inline constexpr auto wacc_total = positive(fig(&D::market_cap) + fig(&D::total_debt));
}  // namespace detail

inline constexpr auto ratios = [] {
  using namespace rule;
  using namespace detail;
  // row_index takes the first row with a matching id. price_to_book and price_to_book_ratio share
  // one formula under two ids.
  return std::tuple{
      ratio("book_value_per_share", fig(&D::shareholders_equity) / positive(fig(&D::shares_outstanding))),
      ratio("cash_to_market_cap", fig(&D::cash_and_equivalents) / positive(fig(&D::market_cap))),
      ratio("debt_service_coverage_ratio", fig(&D::operating_income) / positive(fig(&D::interest_expense))),
      ratio("earnings_yield", fig(&D::eps) / positive(price_per_share)),
      ratio("enterprise_value_to_ebitda", fig(&D::enterprise_value) / positive(fig(&D::ebitda))),
      ratio("free_cash_flow_margin", free_cash_flow / positive(fig(&D::revenue))),
      ratio("free_cash_flow_yield", free_cash_flow / positive(fig(&D::market_cap))),
      // Would need price history, which the reports do not carry.
      ratio("historical_volatility_vs_beta", never()),
      ratio("market_cap_value", fig(&D::market_cap)),
      ratio("net_debt_to_ebitda", net_debt / positive(fig(&D::ebitda))),
      ratio("net_debt_to_ebitdar", net_debt / positive(fig(&D::operating_income) + depreciation_estimate)),
      ratio("owner_earnings", free_cash_flow),
      ratio("price_to_book", fig(&D::market_cap) / positive(fig(&D::shareholders_equity))),
      ratio("price_to_book_ratio", fig(&D::market_cap) / positive(fig(&D::shareholders_equity))),
      ratio("price_to_earnings_ratio", price_per_share / positive(fig(&D::eps))),
      ratio("price_to_free_cash_flow", fig(&D::market_cap) / positive(free_cash_flow)),
      ratio("price_to_sales", fig(&D::market_cap) / positive(fig(&D::revenue))),
      ratio("wacc", fig(&D::market_cap) / wacc_total * c(0.08) + fig(&D::total_debt) / wacc_total * c(0.04) * c(0.79)),
  };
}();

}  // namespace velmoric::factors::value
