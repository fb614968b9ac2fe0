// Ratios of report figures for the screens that judge one. Every screen forms
// its ratios here, so that the guards on their divisors are decided once and
// the definitions can be handed over to the factor library in one place.
#pragma once

#include <optional>

#include "core/config.hpp"
#include "factors/quality/ratios.hpp"
#include "factors/solvency/ratios.hpp"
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

// The same ratios, and the other figures of a report that a table of
// criteria names, as rule expressions of the factor library: each yields
// nothing when a field is absent or a divisor fails its guard. Where a
// criterion's figure is a factor, it is that factor's row.
namespace figures {

template <const auto& Table, config::RecordName Id>
inline constexpr auto row_of = std::get<factors::row_index(Table, Id.view())>(Table).value;

using namespace factors::rule;
namespace fv = factors::value;
namespace fq = factors::quality;
namespace fs = factors::solvency;

// A loss over a negative base is never a positive return nor a cheap
// multiple, so these divisors must be positive.
inline constexpr auto price_to_earnings = fig(&D::market_cap) / positive(fig(&D::net_income));
inline constexpr auto return_on_equity = fig(&D::net_income) / positive(fig(&D::shareholders_equity));
inline constexpr auto debt_to_equity = fig(&D::total_liabilities) / positive(fig(&D::shareholders_equity));
inline constexpr auto interest_coverage = row_of<fv::ratios, "debt_service_coverage_ratio">;
inline constexpr auto debt_to_ebitda = fig(&D::total_debt) / positive(fig(&D::ebitda));
inline constexpr auto ev_to_ebitda = row_of<fv::ratios, "enterprise_value_to_ebitda">;
inline constexpr auto book_value_per_share = row_of<fv::ratios, "book_value_per_share">;

inline constexpr auto eps = fig(&D::eps);
inline constexpr auto revenue = fig(&D::revenue);
inline constexpr auto market_cap = fig(&D::market_cap);
inline constexpr auto cash = fig(&D::cash_and_equivalents);
inline constexpr auto dividends_per_share = fig(&D::dividends_per_share);
inline constexpr auto dividends_paid = fig(&D::dividends_paid);
inline constexpr auto dividend_yield = fig(&D::dividend_yield);
// Capital expenditure that is not reported counts as none.
inline constexpr auto free_cash_flow = fv::detail::free_cash_flow;
// Owner earnings ask for both flows.
inline constexpr auto owner_earnings = fig(&D::operating_cash_flow) - fig(&D::capital_expenditure);
inline constexpr auto net_cash = fig(&D::cash_and_equivalents) - fig(&D::total_debt);
inline constexpr auto revenue_over_costs = positive(fig(&D::revenue)) - fig(&D::cost_and_expenses);

inline constexpr auto price_to_book = row_of<fv::ratios, "price_to_book">;
inline constexpr auto price_to_sales = row_of<fv::ratios, "price_to_sales">;
inline constexpr auto cash_to_market_cap = row_of<fv::ratios, "cash_to_market_cap">;
inline constexpr auto free_cash_flow_margin = row_of<fv::ratios, "free_cash_flow_margin">;
inline constexpr auto free_cash_flow_yield = row_of<fv::ratios, "free_cash_flow_yield">;
inline constexpr auto ebitda_margin = row_of<fq::ratios, "ebitda_margin">;
inline constexpr auto working_capital = row_of<fq::ratios, "working_capital">;
// Current liabilities of either sign divide: only a zero gives no ratio.
inline constexpr auto current_ratio = row_of<fs::ratios, "current_ratio">;
// The whole of current assets over current liabilities, nothing deducted.
inline constexpr auto quick_ratio = fig(&D::current_assets) / positive(fig(&D::current_liabilities));
inline constexpr auto cash_to_current_liabilities =
    fig(&D::cash_and_equivalents) / positive(fig(&D::current_liabilities));
inline constexpr auto operating_income_to_debt = fig(&D::operating_income) / positive(fig(&D::total_debt));
inline constexpr auto dividend_cover = fig(&D::operating_cash_flow) / positive(fig(&D::dividends_paid));
inline constexpr auto payout_ratio = fig(&D::dividends_paid) / positive(fig(&D::net_income));
inline constexpr auto equity_to_assets = fig(&D::shareholders_equity) / positive(fig(&D::total_assets));
inline constexpr auto cash_to_assets = fig(&D::cash_and_equivalents) / positive(fig(&D::total_assets));
inline constexpr auto working_capital_to_assets = working_capital / positive(fig(&D::total_assets));
inline constexpr auto ev_to_fcf = fig(&D::enterprise_value) / positive(free_cash_flow);
inline constexpr auto price_to_owner_earnings = fig(&D::market_cap) / positive(owner_earnings);
inline constexpr auto ev_to_revenue = fig(&D::enterprise_value) / positive(fig(&D::revenue));

}  // namespace figures

}  // namespace velmoric::strategies::fundamentals
