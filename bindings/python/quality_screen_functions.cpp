// The quality screens over company reports, one row each.
#include "bindings/python/body.hpp"
#include "bindings/python/fundamental_body.hpp"
#include "strategies/fundamentals/quality_screens.hpp"

namespace velmoric::py {
namespace {

namespace f = strategies::fundamentals;

// Each line binds one Python function name to screen_body instantiated for one screen type. Every
// binding shares the same template and differs only in that type, so all screens read their input
// and build their row the same way. A bound name is exposed only when the function table also has
// a row with that name, because module exec walks the table rows and looks each body up by name. A
// row with no matching body is left out of the module.
VM_BIND(capex_discipline_strategy, &screen_body<f::CapexDiscipline>)
VM_BIND(cash_conversion_cycle_analysis_strategy, &screen_body<f::CccAnalysis>)
VM_BIND(cash_conversion_cycle_check_strategy, &screen_body<f::CccCheck>)
VM_BIND(charlie_munger_strategy, &screen_body<f::CharlieMunger>)
VM_BIND(philip_fisher_strategy, &screen_body<f::PhilipFisher>)
VM_BIND(dupont_roe_strategy, &screen_body<f::DupontRoe>)
VM_BIND(return_on_capital_strategy, &screen_body<f::ReturnOnCapital>)
VM_BIND(operating_margin_strategy, &screen_body<f::OperatingMargin>)
VM_BIND(ebitda_margin_strategy, &screen_body<f::EbitdaMargin>)
VM_BIND(gross_profit_analysis_strategy, &screen_body<f::GrossProfitAnalysis>)
VM_BIND(five_year_margin_expansion_strategy, &screen_body<f::FiveYearMarginExpansion>)
VM_BIND(expense_surprise_detector_strategy, &screen_body<f::ExpenseSurpriseDetector>)
VM_BIND(earnings_quality_analysis_strategy, &screen_body<f::EarningsQualityAnalysis>)
VM_BIND(operating_cashflow_analysis_strategy, &screen_body<f::OperatingCashflowAnalysis>)
VM_BIND(eps_vs_fcf_divergence_strategy, &screen_body<f::EpsVsFcfDivergence>)
VM_BIND(operating_leverage_trend_strategy, &screen_body<f::OperatingLeverageTrend>)
VM_BIND(ebitda_growth_vs_competition_strategy, &screen_body<f::EbitdaGrowthVsCompetition>)
VM_BIND(revenue_assets_efficiency_strategy, &screen_body<f::RevenueAssetsEfficiency>)
VM_BIND(revenue_diversification_proxy_strategy, &screen_body<f::RevenueDiversificationProxy>)
VM_BIND(revenue_per_employee_strategy, &screen_body<f::RevenuePerEmployee>)
VM_BIND(rnd_intensity_tracker_strategy, &screen_body<f::RndIntensityTracker>)
VM_BIND(roic_durability_sweep_strategy, &screen_body<f::RoicDurabilitySweep>)
VM_BIND(working_capital_efficiency_strategy, &screen_body<f::WorkingCapitalEfficiency>)

}  // namespace
}  // namespace velmoric::py
