// The value checklists over fundamental reports, one row each.
#include "bindings/python/body.hpp"
#include "bindings/python/fundamental_body.hpp"
#include "strategies/fundamentals/value_checklists.hpp"

namespace velmoric::py {
namespace {

namespace f = strategies::fundamentals;

// Each line binds one Python name to screen_body instantiated with one checklist type from
// strategies::fundamentals, so reading the arguments and building the returned row are entirely
// screen_body's work. The bindings carry no logic of their own; adding a checklist takes one more
// line naming its type. A single template argument has no comma, so unlike the trend bindings
// these need no extra parentheses around the template-id.
VM_BIND(benjamin_graham_strategy, &screen_body<f::BenjaminGraham>)
VM_BIND(bill_miller_strategy, &screen_body<f::BillMiller>)
VM_BIND(john_templeton_strategy, &screen_body<f::JohnTempleton>)
VM_BIND(walter_schloss_strategy, &screen_body<f::WalterSchloss>)
VM_BIND(free_cash_flow_analysis_strategy, &screen_body<f::FreeCashFlowAnalysis>)
VM_BIND(wacc_vs_roic_spread_strategy, &screen_body<f::WaccVsRoicSpread>)
VM_BIND(ev_ebitda_fair_value_strategy, &screen_body<f::EvEbitdaFairValue>)
VM_BIND(cash_burn_runway_strategy, &screen_body<f::CashBurnRunway>)
VM_BIND(debt_ebitdar_stress_test_strategy, &screen_body<f::DebtEbitdarStressTest>)
VM_BIND(ev_fcf_10yr_band_strategy, &screen_body<f::EvFcf10yrBand>)
VM_BIND(ev_revenue_multiples_strategy, &screen_body<f::EvRevenueMultiples>)
VM_BIND(ev_sales_fair_value_strategy, &screen_body<f::EvSalesFairValue>)
VM_BIND(interest_coverage_buffer_strategy, &screen_body<f::InterestCoverageBuffer>)
VM_BIND(net_cash_position_toggle_strategy, &screen_body<f::NetCashPositionToggle>)
VM_BIND(normal_pe_future_fair_value_strategy, &screen_body<f::NormalPeFutureFairValue>)
VM_BIND(ocf_coverage_dividends_strategy, &screen_body<f::OcfCoverageDividends>)
VM_BIND(price_sales_fair_value_strategy, &screen_body<f::PriceSalesFairValue>)
VM_BIND(price_to_owner_earnings_strategy, &screen_body<f::PriceToOwnerEarnings>)
VM_BIND(quick_ratio_stress_test_strategy, &screen_body<f::QuickRatioStressTest>)
VM_BIND(return_of_capital_vs_growth_strategy, &screen_body<f::ReturnOfCapitalVsGrowth>)
VM_BIND(working_capital_health_strategy, &screen_body<f::WorkingCapitalHealth>)

}  // namespace
}  // namespace velmoric::py
