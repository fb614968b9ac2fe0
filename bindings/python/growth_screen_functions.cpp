// The growth, income and suite screens over company reports, one row each.
#include "bindings/python/body.hpp"
#include "bindings/python/fundamental_body.hpp"
#include "strategies/fundamentals/growth_screens.hpp"
#include "strategies/fundamentals/income_screens.hpp"
#include "strategies/fundamentals/suites.hpp"

namespace velmoric::py {
namespace {

namespace f = strategies::fundamentals;

// Every row goes through screen_body, so all share one call order. For a screen type whose
// judges_alone trait holds, judge_while_reading first tries to flag records as they are read. It
// falls back, with no flags, when the list is not an exact non-empty list or tuple or the config
// does not read. The fallback intakes the list, converts config, reads the records and runs
// run_screen, whose error text becomes a ValueError. A list that fails to convert on the first try
// returns its error at once, so Python code in its records is not run twice.
VM_BIND(earnings_growth_vs_competition_strategy, &screen_body<f::EarningsGrowthVsCompetitionStrategy>)
VM_BIND(revenue_growth_vs_competition_strategy, &screen_body<f::RevenueGrowthVsCompetitionStrategy>)
VM_BIND(revenue_growth_vs_competitors_strategy, &screen_body<f::RevenueGrowthVsCompetitorsStrategy>)
VM_BIND(revenue_growth_analysis_strategy, &screen_body<f::RevenueGrowthAnalysisStrategy>)
VM_BIND(sustainable_growth_rate_strategy, &screen_body<f::SustainableGrowthRateStrategy>)
VM_BIND(earnings_reinvestment_rate_strategy, &screen_body<f::EarningsReinvestmentRateStrategy>)
VM_BIND(qoq_revenue_momentum_strategy, &screen_body<f::QoqRevenueMomentumStrategy>)
VM_BIND(top_quartile_strategy, &screen_body<f::TopQuartileStrategy>)
VM_BIND(revenue_volatility_score_strategy, &screen_body<f::RevenueVolatilityScoreStrategy>)
VM_BIND(seasonality_index_revenue_strategy, &screen_body<f::SeasonalityIndexRevenueStrategy>)
VM_BIND(management_earnings_call_tone_analysis_strategy, &screen_body<f::ManagementEarningsCallToneStrategy>)
VM_BIND(earnings_call_revenue_analysis_strategy, &screen_body<f::EarningsCallRevenueStrategy>)
VM_BIND(high_yield_reit_strategy, &screen_body<f::HighYieldReitStrategy>)
VM_BIND(dividend_strategy, &screen_body<f::DividendStrategy>)
VM_BIND(dividend_growth_consistency_strategy, &screen_body<f::DividendGrowthConsistencyStrategy>)
VM_BIND(solvency_strategy, &screen_body<f::SolvencyStrategy>)
VM_BIND(magic_formula_strategy, &screen_body<f::MagicFormulaStrategy>)
VM_BIND(joel_greenblatt_strategy, &screen_body<f::JoelGreenblattStrategy>)
VM_BIND(growth_investing_suite_strategy, &screen_body<f::GrowthInvestingSuiteStrategy>)
VM_BIND(quality_investing_suite_strategy, &screen_body<f::QualityInvestingSuiteStrategy>)
VM_BIND(value_investing_suite_strategy, &screen_body<f::ValueInvestingSuiteStrategy>)
VM_BIND(multi_factor_suite_strategy, &screen_body<f::MultiFactorSuiteStrategy>)

}  // namespace
}  // namespace velmoric::py
