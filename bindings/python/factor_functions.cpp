// The fundamental factor functions.
#include "bindings/python/body.hpp"
#include "bindings/python/factor_body.hpp"
#include "factors/composite/composite.hpp"
#include "factors/composite/ratios.hpp"
#include "factors/expectations/price_target.hpp"
#include "factors/growth/history.hpp"
#include "factors/quality/ratios.hpp"
#include "factors/reit/ratios.hpp"
#include "factors/reit/reit.hpp"
#include "factors/shareholder/dividends.hpp"
#include "factors/shareholder/ratios.hpp"
#include "factors/solvency/ratios.hpp"
#include "factors/utils/growth.hpp"
#include "factors/value/ratios.hpp"
#include "factors/event/event.hpp"
#include "factors/expectations/expectations.hpp"
#include "factors/growth/periods.hpp"
#include "factors/onchain/onchain.hpp"
#include "factors/prediction/prediction.hpp"
#include "factors/value/value.hpp"

namespace velmoric::py {
namespace {

// The factors that judge one report at a time: one body per table row.
const bool ratio_rows_bound = bind_rule_rows<factors::value::ratios>() && bind_rule_rows<factors::reit::ratios>() &&
                              bind_rule_rows<factors::quality::ratios>() &&
                              bind_rule_rows<factors::solvency::ratios>() &&
                              bind_rule_rows<factors::shareholder::ratios>();
// Kept apart from the chain above, so these rows are bound even when an earlier bind_rule_rows
// call returns false and the && stops before the calls after it.
const bool composite_rows_bound = bind_rule_rows<factors::composite::ratios>();

// Reports matched with the close of the first bar at or after their filing.
VM_BODY(dividend_yield) { return factor_call<ReportsAndBars>(a, &factors::value::dividend_yield); }
// Same intake as dividend_yield: the factor gets both the reports and the bars.
VM_BODY(margin_of_safety) { return factor_call<ReportsAndBars>(a, &factors::value::margin_of_safety); }
VM_BODY(price_to_affo) { return factor_call<ReportsAndBars>(a, &factors::reit::price_to_affo); }
VM_BODY(analyst_target_upside) {
  return factor_call<ReportsAndBars>(a, &factors::expectations::analyst_target_upside);
}
VM_BODY(price_to_earnings) { return factor_call<ReportsAndBars>(a, &factors::value::price_to_earnings); }

// Factors over each symbol's history of reports.
VM_BODY(piotroski_f_score) { return factor_call<Reports>(a, &factors::composite::piotroski_f_score); }

// The metric's name is a template argument, so each instantiation is a separate plain function
// that takes only the reports. factor_call<Reports> can then be given its address like any other
// factor, with no capture.
template <const char* Metric>
factors::Points year_over_year(std::vector<records::FundamentalPoint> reports) {
  // Metric is passed through as the name of the field whose year-over-year growth yoy_growth
  // computes.
  return factors::utils::growth::yoy_growth(reports, Metric);
}
// These are named arrays rather than string literals because a string literal cannot be a template
// argument. An array with static storage can be one, even inside the unnamed namespace.
constexpr char kCostAndExpenses[] = "cost_and_expenses", kEps[] = "eps", kRevenue[] = "revenue";
// Each of these three bodies instantiates year_over_year with one field name: cost_and_expenses,
// eps or revenue.
VM_BODY(cost_growth_yo_y) { return factor_call<Reports>(a, &year_over_year<kCostAndExpenses>); }
VM_BODY(epsgrowth) { return factor_call<Reports>(a, &year_over_year<kEps>); }
VM_BODY(revenue_growth_yo_y) { return factor_call<Reports>(a, &year_over_year<kRevenue>); }
// From here on the growth factors come from factors::growth with their own signatures and take the
// reports directly.
VM_BODY(eps_growth_qo_q) { return factor_call<Reports>(a, &factors::growth::eps_growth_qo_q); }
VM_BODY(growth_eps) { return factor_call<Reports>(a, &factors::growth::growth_eps); }
VM_BODY(free_cash_flow_growth) { return factor_call<Reports>(a, &factors::growth::free_cash_flow_growth); }
VM_BODY(eps_growth_10_year) { return factor_call<Reports>(a, &factors::growth::eps_growth_10_year); }
VM_BODY(share_count_growth) { return factor_call<Reports>(a, &factors::growth::share_count_growth); }
VM_BODY(five_y_revenue_growth_per_share) {
  return factor_call<Reports>(a, &factors::growth::five_y_revenue_growth_per_share);
}
VM_BODY(dividend_positive_10_years) {
  return factor_call<Reports>(a, &factors::shareholder::dividend_positive_10_years);
}

}  // namespace

// The factors over a history of reports, points or quotes.
namespace fg = factors::growth;
// Unlike the bodies above, these are defined outside the unnamed namespace. eps_avg and
// eps_positive_count use the ReportsAndPeriods intake, while the two CAGR bodies below use
// ReportsAndPeriod.
VM_BODY(eps_avg) { return factor_call<ReportsAndPeriods>(a, &fg::eps_avg); }
VM_BODY(eps_positive_count) { return factor_call<ReportsAndPeriods>(a, &fg::eps_positive_count); }
VM_BODY(eps_growth_cagr) { return factor_call<ReportsAndPeriod>(a, &fg::eps_growth_cagr); }
VM_BODY(revenue_growth_cagr) { return factor_call<ReportsAndPeriod>(a, &fg::revenue_growth_cagr); }
// Seasonality uses the reports alone, with no period argument.
VM_BODY(revenue_seasonality) { return factor_call<Reports>(a, &fg::revenue_seasonality); }
// The only body here that reads earnings records through the Earnings intake.
VM_BODY(earnings_surprise) { return factor_call<Earnings>(a, &factors::event::earnings_surprise); }
VM_BODY(analyst_rating_momentum) {
  return factor_call<ReportsAndPeriod>(a, &factors::expectations::analyst_rating_momentum);
}
namespace oc = factors::onchain;
// Point-in-time on-chain ratios use the OnChain intake. The growth and momentum factors below also
// take a period through OnChainAndPeriod.
VM_BODY(nvt_ratio) { return factor_call<OnChain>(a, &oc::nvt_ratio); }
VM_BODY(staking_ratio) { return factor_call<OnChain>(a, &oc::staking_ratio); }
VM_BODY(active_address_growth) { return factor_call<OnChainAndPeriod>(a, &oc::active_address_growth); }
VM_BODY(exchange_flow_momentum) { return factor_call<OnChainAndPeriod>(a, &oc::exchange_flow_momentum); }
namespace pm = factors::prediction;
// The odds come from the Markets intake alone. Their momentum adds a period, as the on-chain
// momentum factor does.
VM_BODY(prediction_market_odds) { return factor_call<Markets>(a, &pm::prediction_market_odds); }
VM_BODY(odds_momentum) { return factor_call<MarketsAndPeriod>(a, &pm::odds_momentum); }

}  // namespace velmoric::py
