// The quality screens over company reports: each report counts the quality
// criteria it meets (capital spending, cash conversion, returns, margins,
// earnings backed by cash, efficiency) and is flagged when they are worth at
// least `minCriteriaMet` points.
//
// Where a criterion's ratio is one of the factor library's, the factor's own
// expression forms it. A return on equity or on capital, an equity
// multiplier, a price over earnings, a coverage of interest and a leverage
// multiple over EBITDA exist only over a positive base: a loss over a
// negative base is no return, and a negative EBITDA no low leverage.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "core/config.hpp"
#include "core/records.hpp"
#include "factors/quality/ratios.hpp"
#include "factors/solvency/ratios.hpp"
#include "factors/value/ratios.hpp"
#include "strategies/fundamentals/ratios.hpp"
#include "strategies/fundamentals/report_figures.hpp"
#include "strategies/fundamentals/screen.hpp"

namespace velmoric::strategies::fundamentals {

namespace quality {

using Figure = std::optional<double>;
using records::FundamentalPoint;
using records::FundamentalPointData;

// A missing figure fails both tests, and the comparison is strict, so a value equal to the bound
// fails too. Under IEEE comparison a NaN figure also fails.
inline bool above(Figure v, double bound) { return v && *v > bound; }
inline bool below(Figure v, double bound) { return v && *v < bound; }

// A figure of report_figures.hpp as a function of the report's figures.
template <auto Expr>
Figure eval_of(const FundamentalPointData& d) {
  // Expr is a constant expression object from report_figures.hpp. Its eval works on the report's
  // figures and returns nullopt when they cannot form the figure.
  return Expr.eval(d);
}

// The factor library's rows that criteria use as they are.
namespace factor {
template <const auto& Table, config::RecordName Id>
Figure of(const FundamentalPointData& d) {
  // factor_figure picks the row named Id out of Table, so the criterion uses the factor library's
  // own expression for that row.
  return factor_figure<Table, Id>.eval(d);
}
// Computed from the report's figures through the factor table. It is separate from the reported
// Data::asset_turnover field, which some criteria read directly.
inline constexpr auto asset_turnover = &of<factors::quality::ratios, "asset_turnover">;
inline constexpr auto ebitda_margin = &eval_of<figures::ebitda_margin>;
inline constexpr auto gross_margin = &eval_of<figures::gross_margin>;
inline constexpr auto net_margin = &eval_of<figures::net_margin>;
inline constexpr auto operating_profit_margin = &eval_of<figures::operating_margin>;
inline constexpr auto r_and_d_to_revenue = &eval_of<figures::research_intensity>;
inline constexpr auto return_on_assets = &eval_of<figures::return_on_assets>;
inline constexpr auto working_capital = &eval_of<figures::working_capital>;
inline constexpr auto working_capital_turnover = &eval_of<figures::working_capital_turnover>;
inline constexpr auto current_ratio = &eval_of<figures::current_ratio>;
// This is the interest coverage figure, reached here under the factor name used by the criteria
// below.
inline constexpr auto debt_service_coverage_ratio = &eval_of<figures::interest_coverage>;
inline constexpr auto net_debt_to_ebitda = &eval_of<figures::net_debt_to_ebitda>;
}  // namespace factor

// Returns over a base that must be positive.
inline constexpr auto return_on_equity = &eval_of<figures::return_on_equity>;
// Formed only over a positive capital base, so a loss on negative capital yields no figure and
// fails every bound.
inline constexpr auto return_on_invested_capital = &eval_of<figures::return_on_capital>;
inline constexpr auto price_to_earnings = &eval_of<figures::price_to_earnings>;

// Unlike the factor of that name, these need the capital expenditure
// reported and take a base of either sign but 0 (a per-share amount is no
// price).
inline constexpr auto free_cash_flow_margin = &eval_of<figures::reported_free_cash_flow_margin>;
// Yields nothing when capital expenditure is missing, so criteria on it fail for such reports.
inline constexpr auto free_cash_flow_per_share = &eval_of<figures::reported_free_cash_flow_per_share>;

// What every quality checklist shares: reports in, the count field out of
// its configuration.
template <class C, class S = FundamentalPoint>
struct Checklist {
  using Record = FundamentalPoint;
  using Subject = S;
  using Config = C;
  using Criterion = fundamentals::Criterion<S, C>;
  using Data = FundamentalPointData;
  static constexpr std::string_view argument = "points";
  // Reads minCriteriaMet with no check; every configuration in this file gives that key a default.
  static std::uint32_t min_met(const C& c) { return *c.min_criteria_met; }
  // The criteria that a measure of the report (a figure, or a ratio of its
  // figures) stand strictly above, or below, a bound (a constant, or a field
  // of the configuration).
  template <auto Measure, auto Bound>
  static bool exceeds(const Record& r, const C& c) {
    // Example: exceeds<&Data::revenue, 0.0> reads r.data.revenue and holds only when it is present
    // and above 0. exceeds<quality::return_on_equity, &Config::min_roe> calls the figure function
    // and compares it with the configured minimum.
    return above(measure<Measure>(r), bound<Bound>(c));
  }
  template <auto Measure, auto Bound>
  static bool under(const Record& r, const C& c) {
    // Mirrors exceeds, with a strict ceiling; a missing measure fails here as well.
    return below(measure<Measure>(r), bound<Bound>(c));
  }

 private:
  template <auto Measure>
  static Figure measure(const Record& r) {
    // A data member pointer reads the raw reported field. Anything else is called as a function of
    // the report's data, such as the eval_of pointers above.
    if constexpr (std::is_member_object_pointer_v<decltype(Measure)>) return r.data.*Measure;
    else return Measure(r.data);
  }
  template <auto Bound>
  static double bound(const C& c) {
    // A member pointer is dereferenced from the configuration; otherwise Bound is itself the
    // constant. The optional is dereferenced without a check, which relies on the spec's defaults.
    if constexpr (std::is_member_object_pointer_v<decltype(Bound)>) return *(c.*Bound);
    else return Bound;
  }
};

}  // namespace quality

// The checklists of one threshold that also take a count of periods: one
// report has no history to look over, so the count is type-checked and never
// read.
template <config::RecordName Name, std::uint32_t Count, config::RecordName Key, double Threshold,
          config::RecordName Periods, std::uint32_t PeriodsDefault>
struct ThresholdConfig {
  // Parameterized by record name, key names and defaults, so each alias below is its own record
  // with its own spec.
  std::optional<std::uint32_t> min_criteria_met;
  std::optional<double> threshold;
  std::optional<std::uint32_t> periods;
  static constexpr auto spec() {
    using R = ThresholdConfig;
    return config::record<R>(Name.view(), "", config::field("minCriteriaMet", &R::min_criteria_met, Count),
                             config::field(Key.view(), &R::threshold, Threshold),
                             config::field(Periods.view(), &R::periods, PeriodsDefault));
  }
};

// ---- capital spending and cash conversion ----

struct CapexDisciplineConfig {
  std::optional<std::uint32_t> min_criteria_met;
  // maxCapexToRevenue (0.1) caps spending per unit of revenue; capexEfficiencyThreshold (1.5) is a
  // floor on net income per unit of spending.
  std::optional<double> max_capex_to_revenue, capex_efficiency_threshold;
  static constexpr auto spec() {
    using R = CapexDisciplineConfig;
    return config::record<R>("CapexDisciplineConfig", "", config::field("minCriteriaMet", &R::min_criteria_met, 2u),
                             config::field("maxCapexToRevenue", &R::max_capex_to_revenue, 0.1),
                             config::field("capexEfficiencyThreshold", &R::capex_efficiency_threshold, 1.5));
  }
};

struct CapexDiscipline : quality::Checklist<CapexDisciplineConfig> {
  // Holds only for reports that state a capital expenditure; without it, each of the three
  // criteria below would fail anyway.
  static bool gate(const Record& r, const Config&) { return r.data.capital_expenditure.has_value(); }
  static bool intensity(const Record& r, const Config& c) {
    // Formed only over positive revenue. Example: spending 8 on revenue 100 gives 0.08, under the
    // default 0.1.
    return quality::below(ratio(r.data.capital_expenditure, r.data.revenue, Divisor::Positive),
                          *c.max_capex_to_revenue);
  }
  static bool efficiency(const Record& r, const Config& c) {
    // Formed only over positive spending. Example: net income 30 over spending 10 gives 3.0, above
    // the default 1.5.
    return quality::above(ratio(r.data.net_income, r.data.capital_expenditure, Divisor::Positive),
                          *c.capex_efficiency_threshold);
  }
  static bool cash_cover(const Record& r, const Config&) {
    const auto& d = r.data;
    // Strict, and both figures must be present; equal cash flow and spending fail.
    return d.operating_cash_flow && d.capital_expenditure && *d.operating_cash_flow > *d.capital_expenditure;
  }
  static constexpr std::array criteria = {
      Criterion{"capital intensity", &intensity},
      Criterion{"capital efficiency", &efficiency},
      Criterion{"cash cover", &cash_cover}};
};

// The reports hold no receivables, inventories or payables: operating cash
// flow over revenue stands for the cycle.
inline quality::Figure cash_conversion(const records::FundamentalPointData& d) {
  // Any nonzero revenue serves, negative included. Example: cash flow 20 on revenue 100 gives 0.2.
  return ratio(d.operating_cash_flow, d.revenue, Divisor::NonZero);
}

using CccAnalysisConfig = ThresholdConfig<"CccAnalysisConfig", 2u, "cccThreshold", 30.0, "improvingPeriods", 4u>;

struct CccAnalysis : quality::Checklist<CccAnalysisConfig> {
  // The ratio is a fraction while the default bound is 30, so the first test holds for any ratio
  // below 30 (0.2 in the example above). The reported asset turnover must exceed 6.
  static constexpr std::array criteria = {
      Criterion{"cycle below threshold", &under<cash_conversion, &Config::threshold>},
      Criterion{"asset turnover", &exceeds<&Data::asset_turnover, 6.0>},
      Criterion{"positive cash flow", &exceeds<&Data::operating_cash_flow, 0.0>}};
};

struct CccCheckConfig {
  std::optional<std::uint32_t> min_criteria_met;
  // maxCashConversionCycle (60) caps the current ratio; minImprovement (5) is the drop required
  // from the previous report's ratio.
  std::optional<double> max_cash_conversion_cycle, min_improvement;
  static constexpr auto spec() {
    using R = CccCheckConfig;
    return config::record<R>("CccCheckConfig", "", config::field("minCriteriaMet", &R::min_criteria_met, 2u),
                             config::field("maxCashConversionCycle", &R::max_cash_conversion_cycle, 60.0),
                             config::field("minImprovement", &R::min_improvement, 5.0));
  }
};

// The improvement is measured against the report just before in the list,
// whichever company or period it belongs to.
struct CccCheck : quality::Checklist<CccCheckConfig, WithPrevious<records::FundamentalPoint>> {
  // Requires a cash conversion figure for the current report; the previous report is not needed
  // here.
  static bool gate(const Subject& s, const Config&) { return cash_conversion(s.current.data).has_value(); }
  static bool cycle(const Subject& s, const Config& c) {
    // Compares the same operating cash flow over revenue ratio as cash_conversion, against the
    // configured maximum.
    return quality::below(cash_conversion(s.current.data), *c.max_cash_conversion_cycle);
  }
  static bool improvement(const Subject& s, const Config& c) {
    // The first report in the list has no previous one and cannot meet this criterion.
    if (s.previous == nullptr) return false;
    auto now = cash_conversion(s.current.data), before = cash_conversion(s.previous->data);
    // A fall counts as improvement. Example: 12 before and 5 now gives 7, above the default 5; a
    // rise never passes.
    return now && before && *before - *now > *c.min_improvement;
  }
  static bool positive(const Subject& s, const Config&) { return quality::above(cash_conversion(s.current.data), 0.0); }
  static constexpr std::array criteria = {
      Criterion{"cycle below maximum", &cycle},
      Criterion{"improvement", &improvement},
      Criterion{"positive cycle", &positive}};
};

// ---- the eight-point checklists ----

struct QualityChecklistConfig {
  std::optional<std::uint32_t> min_criteria_met;
  static constexpr auto spec() {
    using R = QualityChecklistConfig;
    // Defaults to 7, so an eight-point checklist below tolerates one miss.
    return config::record<R>("QualityChecklistConfig", "", config::field("minCriteriaMet", &R::min_criteria_met, 7u));
  }
};

// Quality at a fair price.
struct CharlieMunger : quality::Checklist<QualityChecklistConfig> {
  // Every bound is strict and fixed. Net debt to EBITDA exists only for positive EBITDA, so a
  // negative EBITDA fails that test instead of passing as low leverage.
  static constexpr std::array criteria = {
      Criterion{"return on invested capital", &exceeds<quality::return_on_invested_capital, 0.2>},
      Criterion{"operating margin", &exceeds<quality::factor::operating_profit_margin, 0.15>},
      Criterion{"free cash flow margin", &exceeds<quality::free_cash_flow_margin, 0.1>},
      Criterion{"net debt to EBITDA", &under<quality::factor::net_debt_to_ebitda, 3.0>},
      Criterion{"asset turnover", &exceeds<&Data::asset_turnover, 0.7>},
      Criterion{"positive revenue", &exceeds<&Data::revenue, 0.0>},
      Criterion{"price to earnings", &under<quality::price_to_earnings, 25.0>},
      Criterion{"interest coverage", &exceeds<quality::factor::debt_service_coverage_ratio, 10.0>}};
};

// Growth.
struct PhilipFisher : quality::Checklist<QualityChecklistConfig> {
  // Mixes computed ratios with the reported Data::asset_turnover field. Free cash flow per share
  // needs reported capital expenditure.
  static constexpr std::array criteria = {
      Criterion{"research intensity", &exceeds<quality::factor::r_and_d_to_revenue, 0.03>},
      Criterion{"positive revenue", &exceeds<&Data::revenue, 0.0>},
      Criterion{"gross margin", &exceeds<quality::factor::gross_margin, 0.3>},
      Criterion{"asset turnover", &exceeds<&Data::asset_turnover, 0.5>},
      Criterion{"working capital turnover", &exceeds<quality::factor::working_capital_turnover, 4.0>},
      Criterion{"return on assets", &exceeds<quality::factor::return_on_assets, 0.08>},
      Criterion{"free cash flow per share", &exceeds<quality::free_cash_flow_per_share, 0.0>},
      Criterion{"positive operating margin", &exceeds<quality::factor::operating_profit_margin, 0.0>}};
};

// ---- returns on capital ----

struct DupontRoeConfig {
  // minCriteriaMet defaults to 3 against four criteria. The other keys bound return on equity, net
  // margin and reported asset turnover from below, and the equity multiplier from above.
  std::optional<double> min_roe, min_net_margin, min_asset_turnover, max_equity_multiplier;
  std::optional<std::uint32_t> min_criteria_met;
  static constexpr auto spec() {
    using R = DupontRoeConfig;
    return config::record<R>("DupontRoeConfig", "", config::field("minRoe", &R::min_roe, 0.15),
                             config::field("minNetMargin", &R::min_net_margin, 0.05),
                             config::field("minAssetTurnover", &R::min_asset_turnover, 0.7),
                             config::field("maxEquityMultiplier", &R::max_equity_multiplier, 3.0),
                             config::field("minCriteriaMet", &R::min_criteria_met, 3u));
  }
};

struct DupontRoe : quality::Checklist<DupontRoeConfig> {
  // From liabilities over equity, not from total assets.
  static bool equity_multiplier(const Record& r, const Config& c) {
    // Formed only over positive equity, so a company with no positive equity fails this test.
    auto leverage = ratio(r.data.total_liabilities, r.data.shareholders_equity, Divisor::Positive);
    // Example: liabilities 150 on equity 100 give 1.5, so the multiplier is 2.5, under the default
    // 3.
    return leverage && 1.0 + *leverage < *c.max_equity_multiplier;
  }
  static constexpr std::array criteria = {
      Criterion{"return on equity", &exceeds<quality::return_on_equity, &Config::min_roe>},
      Criterion{"net margin", &exceeds<quality::factor::net_margin, &Config::min_net_margin>},
      Criterion{"asset turnover", &exceeds<&Data::asset_turnover, &Config::min_asset_turnover>},
      Criterion{"equity multiplier", &equity_multiplier}};
};

struct ReturnOnCapitalConfig {
  // Bounds return on equity (0.15), on assets (0.05) and on invested capital (0.1); the default of
  // 2 lets one of the three miss.
  std::optional<double> roe_threshold, roa_threshold, roic_threshold;
  std::optional<std::uint32_t> min_criteria_met;
  static constexpr auto spec() {
    using R = ReturnOnCapitalConfig;
    return config::record<R>("ReturnOnCapitalConfig", "", config::field("roeThreshold", &R::roe_threshold, 0.15),
                             config::field("roaThreshold", &R::roa_threshold, 0.05),
                             config::field("roicThreshold", &R::roic_threshold, 0.1),
                             config::field("minCriteriaMet", &R::min_criteria_met, 2u));
  }
};

struct ReturnOnCapital : quality::Checklist<ReturnOnCapitalConfig> {
  static constexpr std::array criteria = {
      Criterion{"return on equity", &exceeds<quality::return_on_equity, &Config::roe_threshold>},
      Criterion{"return on assets", &exceeds<quality::factor::return_on_assets, &Config::roa_threshold>},
      Criterion{"return on invested capital", &exceeds<quality::return_on_invested_capital, &Config::roic_threshold>}};
};

// ---- margin levels ----

// The two margin records share their keys but not their defaults or names.
using MarginChecklistConfig =
    ThresholdConfig<"MarginChecklistConfig", 3u, "marginThreshold", 0.15, "increasingPeriods", 4u>;
using EbitdaMarginConfig = ThresholdConfig<"EbitdaMarginConfig", 3u, "marginThreshold", 0.2, "increasingPeriods", 4u>;

struct OperatingMargin : quality::Checklist<MarginChecklistConfig> {
  // Only the margin reads the threshold (default 0.15); the three other figures just need to be
  // positive. The default count of 3 lets one test miss.
  static constexpr std::array criteria = {
      Criterion{"operating margin", &exceeds<quality::factor::operating_profit_margin, &Config::threshold>},
      Criterion{"positive revenue", &exceeds<&Data::revenue, 0.0>},
      Criterion{"positive operating income", &exceeds<&Data::operating_income, 0.0>},
      Criterion{"positive operating cash flow", &exceeds<&Data::operating_cash_flow, 0.0>}};
};

struct EbitdaMargin : quality::Checklist<EbitdaMarginConfig> {
  static bool capex_cover(const Record& r, const Config&) {
    // Both figures must be present, and EBITDA must be strictly above capital expenditure.
    return r.data.ebitda && r.data.capital_expenditure && *r.data.ebitda > *r.data.capital_expenditure;
  }
  // Only the EBITDA margin reads the threshold (default 0.2). The free cash flow margin has a
  // fixed bound of 0.1 and needs reported capital expenditure.
  static constexpr std::array criteria = {
      Criterion{"EBITDA margin", &exceeds<quality::factor::ebitda_margin, &Config::threshold>},
      Criterion{"positive EBITDA", &exceeds<&Data::ebitda, 0.0>},
      Criterion{"free cash flow margin", &exceeds<quality::free_cash_flow_margin, 0.1>},
      Criterion{"capital expenditure cover", &capex_cover}};
};

struct GrossProfitConfig {
  std::optional<std::uint32_t> min_criteria_met;
  std::optional<double> margin_threshold;
  // Accepted, not read: one report has no history to be stable over.
  std::optional<std::uint32_t> stability_period;
  std::optional<double> variance;
  static constexpr auto spec() {
    using R = GrossProfitConfig;
    return config::record<R>("GrossProfitConfig", "", config::field("minCriteriaMet", &R::min_criteria_met, 2u),
                             config::field("marginThreshold", &R::margin_threshold, 0.2),
                             config::field("stabilityPeriod", &R::stability_period, 4u),
                             config::field("variance", &R::variance, 0.05));
  }
};

// The margin comes from revenue and its cost; gross profit only shows its sign.
struct GrossProfitAnalysis : quality::Checklist<GrossProfitConfig> {
  static bool revenue_above_cost(const Record& r, const Config&) {
    // Missing figures count as 0. Revenue 100 with no cost of revenue passes; with both missing, 0
    // > 0 fails.
    return r.data.revenue.value_or(0.0) > r.data.cost_of_revenue.value_or(0.0);
  }
  // The margin must beat marginThreshold (default 0.2); gross profit only has to be positive.
  static constexpr std::array criteria = {
      Criterion{"gross margin", &exceeds<quality::factor::gross_margin, &Config::margin_threshold>},
      Criterion{"positive gross profit", &exceeds<&Data::gross_profit, 0.0>},
      Criterion{"revenue above cost of revenue", &revenue_above_cost}};
};

// ---- margins above a threshold ----

using MarginExpansionConfig =
    ThresholdConfig<"MarginExpansionConfig", 2u, "marginExpansionThreshold", 0.05, "periods", 20u>;

// A net margin that cannot be formed counts as 0 and is still tested.
struct FiveYearMarginExpansion : quality::Checklist<MarginExpansionConfig> {
  // value_or(0.0) means that revenue which cannot carry a margin counts as zero margin instead of
  // failing outright.
  static double margin(const Record& r) { return quality::factor::net_margin(r.data).value_or(0.0); }
  static bool positive(const Record& r, const Config&) { return margin(r) > 0.0; }
  // With a negative threshold such as -0.1, a report without a formable margin still passes here,
  // because its margin is taken as 0.
  static bool above_threshold(const Record& r, const Config& c) { return margin(r) > *c.threshold; }
  // With the default count of 2, either margin test plus positive operating income is enough.
  static constexpr std::array criteria = {
      Criterion{"positive net margin", &positive},
      Criterion{"net margin above threshold", &above_threshold},
      Criterion{"positive operating income", &exceeds<&Data::operating_income, 0.0>}};
};

struct ExpenseSurpriseConfig {
  std::optional<std::uint32_t> min_criteria_met;
  std::optional<double> expense_beat_threshold;  // accepted, not read: the reports carry no estimates
  std::optional<double> margin_expansion_threshold;
  static constexpr auto spec() {
    using R = ExpenseSurpriseConfig;
    return config::record<R>("ExpenseSurpriseConfig", "", config::field("minCriteriaMet", &R::min_criteria_met, 2u),
                             config::field("expenseBeatThreshold", &R::expense_beat_threshold, 0.05),
                             config::field("marginExpansionThreshold", &R::margin_expansion_threshold, 0.02));
  }
};

struct ExpenseSurpriseDetector : quality::Checklist<ExpenseSurpriseConfig> {
  // One threshold (default 0.02) bounds both the operating and the net margin.
  static constexpr std::array criteria = {
      Criterion{"operating margin",
                &exceeds<quality::factor::operating_profit_margin, &Config::margin_expansion_threshold>},
      Criterion{"net margin", &exceeds<quality::factor::net_margin, &Config::margin_expansion_threshold>},
      Criterion{"positive operating cash flow", &exceeds<&Data::operating_cash_flow, 0.0>}};
};

// ---- earnings backed by cash ----

struct EarningsQualityConfig {
  std::optional<std::uint32_t> min_criteria_met;
  // sloanMaxRatio (0.1) caps the cash and earnings gap relative to assets; cashFlowCoverage (1.2)
  // is a floor on cash flow over earnings.
  std::optional<double> sloan_max_ratio, cash_flow_coverage;
  static constexpr auto spec() {
    using R = EarningsQualityConfig;
    return config::record<R>("EarningsQualityConfig", "", config::field("minCriteriaMet", &R::min_criteria_met, 2u),
                             config::field("sloanMaxRatio", &R::sloan_max_ratio, 0.1),
                             config::field("cashFlowCoverage", &R::cash_flow_coverage, 1.2));
  }
};

struct EarningsQualityAnalysis : quality::Checklist<EarningsQualityConfig> {
  // Holds only for reports that state net income; all three criteria below rest on it.
  static bool gate(const Record& r, const Config&) { return r.data.net_income.has_value(); }
  // Cash far above earnings is as suspect as cash far below them.
  static bool accruals(const Record& r, const Config& c) {
    if (!r.data.net_income || !r.data.operating_cash_flow) return false;
    // The gap is taken as an absolute value, so cash above earnings counts the same as cash below
    // them.
    const double gap = std::fabs(*r.data.net_income - *r.data.operating_cash_flow);
    // Formed only over positive total assets. Example: net income 50, cash flow 30, assets 400
    // give 20/400 = 0.05, under 0.1.
    return quality::below(ratio(gap, r.data.total_assets, Divisor::Positive), *c.sloan_max_ratio);
  }
  static bool coverage(const Record& r, const Config& c) {
    // A loss gives no ratio, so a company with negative earnings never meets coverage. Example: 60
    // over 50 gives 1.2, which is not above 1.2.
    return quality::above(ratio(r.data.operating_cash_flow, r.data.net_income, Divisor::Positive),
                          *c.cash_flow_coverage);
  }
  static bool eps(const Record& r, const Config&) {
    // Requires both net income and earnings per share to be present and positive.
    return quality::above(r.data.net_income, 0.0) && quality::above(r.data.eps, 0.0);
  }
  static constexpr std::array criteria = {
      Criterion{"accrual ratio", &accruals},
      Criterion{"cash flow coverage", &coverage},
      Criterion{"positive earnings per share", &eps}};
};

using OcfAnalysisConfig = ThresholdConfig<"OcfAnalysisConfig", 2u, "ocfMarginThreshold", 0.1, "growthPeriods", 4u>;

// A positive cash flow weighs two points, so by default it decides alone.
struct OperatingCashflowAnalysis : quality::Checklist<OcfAnalysisConfig> {
  static bool gate(const Record& r, const Config&) { return r.data.operating_cash_flow.has_value(); }
  static bool margin(const Record& r, const Config& c) {
    // Formed only over positive revenue. Example: 15 on 100 gives 0.15, above the default 0.1.
    return quality::above(ratio(r.data.operating_cash_flow, r.data.revenue, Divisor::Positive), *c.threshold);
  }
  static constexpr std::array criteria = {
      Criterion{"cash flow margin", &margin},
      Criterion{"positive cash flow", &exceeds<&Data::operating_cash_flow, 0.0>, 2}};
};

struct EpsVsFcfDivergenceConfig {
  std::optional<std::uint32_t> min_criteria_met;
  // maxDivergence (0.2) caps the relative gap between earnings and free cash flow per share;
  // fcfThreshold (0) is a floor on the latter.
  std::optional<double> max_divergence, fcf_threshold;
  static constexpr auto spec() {
    using R = EpsVsFcfDivergenceConfig;
    return config::record<R>("EpsVsFcfDivergenceConfig", "",
                             config::field("minCriteriaMet", &R::min_criteria_met, 2u),
                             config::field("maxDivergence", &R::max_divergence, 0.2),
                             config::field("fcfThreshold", &R::fcf_threshold, 0.0));
  }
};

struct EpsVsFcfDivergence : quality::Checklist<EpsVsFcfDivergenceConfig> {
  // Requires free cash flow per share, which needs reported capital expenditure and a nonzero
  // share base.
  static bool gate(const Record& r, const Config&) { return quality::free_cash_flow_per_share(r.data).has_value(); }
  static bool divergence(const Record& r, const Config& c) {
    auto fcf = quality::free_cash_flow_per_share(r.data);
    if (!r.data.eps || !fcf) return false;
    // The gap is absolute, so free cash flow above earnings diverges as much as free cash flow
    // below them.
    const double gap = std::fabs(*r.data.eps - *fcf);
    // Measured relative to earnings per share, which must be positive. Example: 2.0 against 1.7
    // gives 0.3/2.0 = 0.15, under 0.2.
    return quality::below(ratio(gap, r.data.eps, Divisor::Positive), *c.max_divergence);
  }
  static bool backing(const Record& r, const Config&) {
    // Strict: free cash flow per share must exceed earnings per share. With the figures above (1.7
    // against 2.0) this fails.
    return r.data.eps && quality::above(quality::free_cash_flow_per_share(r.data), *r.data.eps);
  }
  static constexpr std::array criteria = {
      Criterion{"divergence", &divergence},
      Criterion{"free cash flow level", &exceeds<quality::free_cash_flow_per_share, &Config::fcf_threshold>},
      Criterion{"cash backing of earnings", &backing}};
};

// ---- operating profitability ----

using OperatingLeverageConfig =
    ThresholdConfig<"OperatingLeverageConfig", 2u, "minOperatingLeverage", 1.5, "improvingPeriods", 4u>;

// The leverage here is costs and expenses over revenue.
struct OperatingLeverageTrend : quality::Checklist<OperatingLeverageConfig> {
  static bool margin(const Record& r, const Config&) {
    // Formed only over positive revenue, and met only when operating income is positive.
    return quality::above(ratio(r.data.operating_income, r.data.revenue, Divisor::Positive), 0.0);
  }
  static bool cost_ratio(const Record& r, const Config& c) {
    // Costs and expenses over revenue must exceed the threshold (default 1.5). Example: 160 on 100
    // gives 1.6.
    return quality::above(ratio(r.data.cost_and_expenses, r.data.revenue, Divisor::Positive), *c.threshold);
  }
  static constexpr std::array criteria = {
      Criterion{"positive operating margin", &margin},
      Criterion{"positive operating income", &exceeds<&Data::operating_income, 0.0>},
      Criterion{"cost ratio", &cost_ratio}};
};

using EbitdaGrowthVsCompetitionConfig =
    ThresholdConfig<"EbitdaGrowthVsCompetitionConfig", 2u, "growthPremium", 0.05, "period", 5u>;

struct EbitdaGrowthVsCompetition : quality::Checklist<EbitdaGrowthVsCompetitionConfig> {
  // The threshold (default 0.05) bounds the EBITDA margin of this one report; no peer figure
  // enters.
  static constexpr std::array criteria = {
      Criterion{"positive EBITDA", &exceeds<&Data::ebitda, 0.0>},
      Criterion{"margin premium", &exceeds<quality::factor::ebitda_margin, &Config::threshold>},
      Criterion{"positive operating margin", &exceeds<quality::factor::operating_profit_margin, 0.0>}};
};

// ---- efficiency ----

using RevenueAssetsEfficiencyConfig =
    ThresholdConfig<"RevenueAssetsEfficiencyConfig", 2u, "revenueToAssetsThreshold", 0.5, "improvingPeriods", 4u>;

struct RevenueAssetsEfficiency : quality::Checklist<RevenueAssetsEfficiencyConfig> {
  // The configured bound (default 0.5) applies to the computed ratio of revenue to assets. The
  // reported asset turnover field is held to a fixed 1.0.
  static constexpr std::array criteria = {
      Criterion{"revenue to assets", &exceeds<quality::factor::asset_turnover, &Config::threshold>},
      Criterion{"positive revenue", &exceeds<&Data::revenue, 0.0>},
      Criterion{"asset turnover", &exceeds<&Data::asset_turnover, 1.0>}};
};

struct RevenueDiversificationConfig {
  std::optional<std::uint32_t> min_criteria_met;
  // Neither key is used as its name says: the proxy below holds total assets to minCustomerCount
  // (1000) and market value to maxRevenueConcentration (0.3), both as lower bounds.
  std::optional<double> max_revenue_concentration, min_customer_count;
  static constexpr auto spec() {
    using R = RevenueDiversificationConfig;
    return config::record<R>("RevenueDiversificationConfig", "",
                             config::field("minCriteriaMet", &R::min_criteria_met, 2u),
                             config::field("maxRevenueConcentration", &R::max_revenue_concentration, 0.3),
                             config::field("minCustomerCount", &R::min_customer_count, 1000.0));
  }
};

// The reports name no customers: the asset base and the market size stand in,
// each a lower bound.
struct RevenueDiversificationProxy : quality::Checklist<RevenueDiversificationConfig> {
  // With the default count of 2, positive revenue and a sizable asset base are enough on their
  // own.
  static constexpr std::array criteria = {
      Criterion{"positive revenue", &exceeds<&Data::revenue, 0.0>},
      Criterion{"asset base", &exceeds<&Data::total_assets, &Config::min_customer_count>},
      Criterion{"market size", &exceeds<&Data::market_cap, &Config::max_revenue_concentration>}};
};

using RevenuePerEmployeeConfig =
    ThresholdConfig<"RevenuePerEmployeeConfig", 2u, "revenuePerEmployeeThreshold", 200000.0, "improvingPeriods", 4u>;

// The reports carry no head count: revenue itself is held to the bound.
struct RevenuePerEmployee : quality::Checklist<RevenuePerEmployeeConfig> {
  // With the default threshold, revenue must exceed 200000 in the report's own units.
  static constexpr std::array criteria = {
      Criterion{"revenue level", &exceeds<&Data::revenue, &Config::threshold>},
      Criterion{"positive operating income", &exceeds<&Data::operating_income, 0.0>},
      Criterion{"positive net income", &exceeds<&Data::net_income, 0.0>}};
};

struct RndIntensityConfig {
  std::optional<std::uint32_t> min_criteria_met;
  // Both ends of the band are configured: 0.05 and 0.2 by default.
  std::optional<double> min_rnd_intensity, max_rnd_intensity;
  static constexpr auto spec() {
    using R = RndIntensityConfig;
    return config::record<R>("RndIntensityConfig", "", config::field("minCriteriaMet", &R::min_criteria_met, 2u),
                             config::field("minRndIntensity", &R::min_rnd_intensity, 0.05),
                             config::field("maxRndIntensity", &R::max_rnd_intensity, 0.2));
  }
};

struct RndIntensityTracker : quality::Checklist<RndIntensityConfig> {
  // Both ends of the band belong to it.
  static bool intensity(const Record& r, const Config& c) {
    auto x = quality::factor::r_and_d_to_revenue(r.data);
    // Example: research 10 on revenue 100 gives 0.1, inside the band; exactly 0.05 or 0.2 also
    // passes.
    return x && *x >= *c.min_rnd_intensity && *x <= *c.max_rnd_intensity;
  }
  static bool covered(const Record& r, const Config&) {
    // Missing figures count as 0, so a report with positive operating income and no research
    // figure passes.
    return r.data.operating_income.value_or(0.0) > r.data.research_and_development_expenses.value_or(0.0);
  }
  static constexpr std::array criteria = {
      Criterion{"intensity in band", &intensity},
      Criterion{"research spending", &exceeds<&Data::research_and_development_expenses, 0.0>},
      Criterion{"operating income covers research", &covered}};
};

struct RoicDurabilityConfig {
  std::optional<std::uint32_t> min_criteria_met;
  // The only bound read by RoicDurabilitySweep is min_roic_threshold (default 0.08).
  std::optional<double> min_roic_threshold;
  // Accepted, not read: one report has no history to be volatile or trend over.
  std::optional<double> volatility_threshold, trend_threshold;
  static constexpr auto spec() {
    using R = RoicDurabilityConfig;
    return config::record<R>("RoicDurabilityConfig", "", config::field("minCriteriaMet", &R::min_criteria_met, 3u),
                             config::field("minRoicThreshold", &R::min_roic_threshold, 0.08),
                             config::field("volatilityThreshold", &R::volatility_threshold),
                             config::field("trendThreshold", &R::trend_threshold));
  }
};

struct RoicDurabilitySweep : quality::Checklist<RoicDurabilityConfig> {
  // The default count of 3 against these four tests lets one of them miss.
  static constexpr std::array criteria = {
      Criterion{"return on invested capital",
                &exceeds<quality::return_on_invested_capital, &Config::min_roic_threshold>},
      Criterion{"return on equity", &exceeds<quality::return_on_equity, 0.0>},
      Criterion{"positive net income", &exceeds<&Data::net_income, 0.0>},
      Criterion{"positive operating income", &exceeds<&Data::operating_income, 0.0>}};
};

struct WorkingCapitalEfficiencyConfig {
  std::optional<std::uint32_t> min_criteria_met;
  // The current ratio floor defaults to 1.5, working capital to 0, and turnover to 2.
  std::optional<double> current_ratio_threshold, working_capital_threshold, turnover_threshold;
  static constexpr auto spec() {
    using R = WorkingCapitalEfficiencyConfig;
    return config::record<R>("WorkingCapitalEfficiencyConfig", "",
                             config::field("minCriteriaMet", &R::min_criteria_met, 2u),
                             config::field("currentRatioThreshold", &R::current_ratio_threshold, 1.5),
                             config::field("workingCapitalThreshold", &R::working_capital_threshold, 0.0),
                             config::field("turnoverThreshold", &R::turnover_threshold, 2.0));
  }
};

// The turnover needs a positive working capital whatever its own threshold.
struct WorkingCapitalEfficiency : quality::Checklist<WorkingCapitalEfficiencyConfig> {
  // All three are strict lower bounds on computed figures, so a working capital of exactly 0 fails
  // the second test.
  static constexpr std::array criteria = {
      Criterion{"current ratio", &exceeds<quality::factor::current_ratio, &Config::current_ratio_threshold>},
      Criterion{"working capital", &exceeds<quality::factor::working_capital, &Config::working_capital_threshold>},
      Criterion{"working capital turnover",
                &exceeds<quality::factor::working_capital_turnover, &Config::turnover_threshold>}};
};

}  // namespace velmoric::strategies::fundamentals
