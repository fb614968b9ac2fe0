// Figures of one report that several screens judge. A return, a multiple or
// a coverage over a base that is zero or negative is no figure at all (a
// loss over a negative equity is no return); bases that can be negative in
// their own right (revenue, total assets, a payout base) only need to be
// non-zero.
#pragma once

#include "factors/quality/ratios.hpp"
#include "factors/shareholder/ratios.hpp"
#include "factors/solvency/ratios.hpp"
#include "factors/value/ratios.hpp"
#include "strategies/fundamentals/criteria.hpp"

namespace velmoric::strategies::fundamentals::figures {

using namespace factors::rule;

// Figures read as they stand; `_or_0` ones count as 0 when absent.
inline constexpr auto revenue = fig(&D::revenue);
inline constexpr auto revenue_or_0 = fig0(&D::revenue);
inline constexpr auto gross_profit = fig(&D::gross_profit);
inline constexpr auto net_income = fig(&D::net_income);
inline constexpr auto eps = fig(&D::eps);
inline constexpr auto eps_or_0 = fig0(&D::eps);
inline constexpr auto operating_income = fig(&D::operating_income);
inline constexpr auto operating_income_or_0 = fig0(&D::operating_income);
inline constexpr auto operating_cash_flow = fig(&D::operating_cash_flow);
inline constexpr auto market_cap = fig(&D::market_cap);
inline constexpr auto enterprise_value = fig(&D::enterprise_value);
inline constexpr auto rating = fig(&D::rating);
inline constexpr auto dividends_per_share = fig(&D::dividends_per_share);
inline constexpr auto dividend_yield = fig(&D::dividend_yield);
inline constexpr auto payout_ratio_ffo = fig(&D::payout_ratio_ffo);
inline constexpr auto dividend_growth_3y = fig(&D::dividend_growth_3y);
inline constexpr auto dividend_growth_5y = fig(&D::dividend_growth_5y);

inline constexpr auto return_on_equity = fig(&D::net_income) / positive(fig(&D::shareholders_equity));
inline constexpr auto debt_to_equity = fig(&D::total_liabilities) / positive(fig(&D::shareholders_equity));
inline constexpr auto equity_multiplier = debt_to_equity + c(1.0);
// Market value over the year's earnings.
inline constexpr auto price_to_earnings = fig(&D::market_cap) / positive(fig(&D::net_income));
// Market value per share over AFFO per share.
inline constexpr auto price_to_affo = factors::value::detail::price_per_share / positive(fig(&D::affo_per_share));
inline constexpr auto asset_turnover = fig(&D::revenue) / nonzero(fig(&D::total_assets));
inline constexpr auto return_on_capital =
    fig(&D::operating_income) /
    positive(fig(&D::total_assets) - fig0(&D::cash_and_equivalents) - fig(&D::current_liabilities));

// Free cash flow where capital expenditure is reported, not taken as 0.
inline constexpr auto reported_free_cash_flow = fig(&D::operating_cash_flow) - fig(&D::capital_expenditure);
inline constexpr auto reported_free_cash_flow_margin = reported_free_cash_flow / nonzero(fig(&D::revenue));
inline constexpr auto reported_free_cash_flow_per_share = reported_free_cash_flow / nonzero(fig(&D::shares_outstanding));
inline constexpr auto earnings_to_market_value = fig(&D::net_income) / nonzero(fig(&D::market_cap));

// The share of earnings kept: one less the share paid out, which is 0 where
// it cannot be formed (no dividends, no earnings, or earnings of 0).
inline constexpr auto retention = c(1.0) - or0(fig(&D::dividends_paid) / nonzero(fig(&D::net_income)));
inline constexpr auto sustainable_growth = return_on_equity * retention;

inline constexpr auto gross_margin = factor_figure<factors::quality::ratios, "gross_margin">;
inline constexpr auto net_margin = factor_figure<factors::quality::ratios, "net_margin">;
inline constexpr auto operating_margin = factor_figure<factors::quality::ratios, "operating_profit_margin">;
inline constexpr auto research_intensity = factor_figure<factors::quality::ratios, "r_and_d_to_revenue">;
inline constexpr auto return_on_assets = factor_figure<factors::quality::ratios, "return_on_assets">;
inline constexpr auto working_capital_turnover = factor_figure<factors::quality::ratios, "working_capital_turnover">;
inline constexpr auto current_ratio = factor_figure<factors::solvency::ratios, "current_ratio">;
inline constexpr auto debt_to_assets = factor_figure<factors::solvency::ratios, "debt_to_assets">;
inline constexpr auto interest_coverage = factor_figure<factors::value::ratios, "debt_service_coverage_ratio">;
inline constexpr auto price_to_book = factor_figure<factors::value::ratios, "price_to_book">;
inline constexpr auto net_debt_to_ebitda = factor_figure<factors::value::ratios, "net_debt_to_ebitda">;
inline constexpr auto earnings_yield = factor_figure<factors::value::ratios, "earnings_yield">;
inline constexpr auto dividend_payout = factor_figure<factors::shareholder::ratios, "dividend_payout_ratio">;
inline constexpr auto shareholder_yield = factor_figure<factors::shareholder::ratios, "shareholder_yield">;

}  // namespace velmoric::strategies::fundamentals::figures
