// The value checklists over fundamental reports: the investors' eight-point
// lists, and the three-point screens of cash generation, returns, multiples,
// coverage, liquidity and capital return. Each report is judged alone: it is
// flagged when the count of criteria it meets reaches `minCriteriaMet`.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/config.hpp"
#include "core/records.hpp"
#include "strategies/fundamentals/criteria.hpp"
#include "strategies/fundamentals/report_figures.hpp"

namespace velmoric::strategies::fundamentals {

// ---- configuration records ----

struct ValueChecklistConfig {
  // Shared by the four eight-point investor lists below; the default 7 lets a report miss one
  // criterion. Because BenjaminGraham lists positive earnings twice, a report with EPS not above
  // zero loses two points there and reaches at most 6 of 8, so under the default it cannot be
  // flagged.
  std::optional<std::uint32_t> min_criteria_met;
  static constexpr auto spec() {
    using R = ValueChecklistConfig;
    return config::record<R>("ValueChecklistConfig", "", config::field("minCriteriaMet", &R::min_criteria_met, 7u));
  }
};

// The margin and yield thresholds are read through member pointers by FreeCashFlowAnalysis, while
// its third point is fixed at free cash flow above zero. With the defaults, margin 0.12, yield
// 0.03 and positive free cash flow meet two points (margin and positive flow), enough for the
// default 2.
struct FreeCashFlowAnalysisConfig {
  std::optional<std::uint32_t> min_criteria_met;
  std::optional<double> fcf_margin_threshold, fcf_yield_threshold;
  static constexpr auto spec() {
    using R = FreeCashFlowAnalysisConfig;
    return config::record<R>("FreeCashFlowAnalysisConfig", "",
                             config::field("minCriteriaMet", &R::min_criteria_met, 2u),
                             config::field("fcfMarginThreshold", &R::fcf_margin_threshold, 0.1),
                             config::field("fcfYieldThreshold", &R::fcf_yield_threshold, 0.05));
  }
};

// min_roic is held against return on equity by the second criterion, and min_spread against
// WaccVsRoicSpread::spread by the third. The first criterion has no setting and asks only for a
// spread above zero.
struct WaccVsRoicSpreadConfig {
  std::optional<std::uint32_t> min_criteria_met;
  std::optional<double> min_roic, min_spread;
  static constexpr auto spec() {
    using R = WaccVsRoicSpreadConfig;
    return config::record<R>("WaccVsRoicSpreadConfig", "", config::field("minCriteriaMet", &R::min_criteria_met, 2u),
                             config::field("minRoic", &R::min_roic, 0.1),
                             config::field("minSpread", &R::min_spread, 0.05));
  }
};

// ev_ebitda_threshold feeds both the below and the inside criterion, so this one setting moves two
// of the three points; ebitda_margin_threshold feeds only the margin point.
struct EvEbitdaFairValueConfig {
  std::optional<std::uint32_t> min_criteria_met;
  std::optional<double> ev_ebitda_threshold, ebitda_margin_threshold;
  static constexpr auto spec() {
    using R = EvEbitdaFairValueConfig;
    return config::record<R>("EvEbitdaFairValueConfig", "", config::field("minCriteriaMet", &R::min_criteria_met, 2u),
                             config::field("evEbitdaThreshold", &R::ev_ebitda_threshold, 10.0),
                             config::field("ebitdaMarginThreshold", &R::ebitda_margin_threshold, 0.1));
  }
};

struct CashBurnRunwayConfig {
  std::optional<std::uint32_t> min_criteria_met;
  // Accepted and type-checked: the reports carry no burn rate to measure a
  // runway or a ratio against.
  std::optional<double> min_runway_months, min_cash_to_burn_ratio;
  static constexpr auto spec() {
    using R = CashBurnRunwayConfig;
    return config::record<R>("CashBurnRunwayConfig", "", config::field("minCriteriaMet", &R::min_criteria_met, 2u),
                             config::field("minRunwayMonths", &R::min_runway_months),
                             config::field("minCashToBurnRatio", &R::min_cash_to_burn_ratio));
  }
};

// max_debt_ebitdar bounds only the unstressed debt-to-EBITDA point; the stressed point uses a
// fixed ceiling of 6 after dividing by the level. DebtEbitdarStressTest::check accepts a
// stress_ebitdar_reduction only in [0, 1), and the default 0.2 gives a level of 0.8.
struct DebtEbitdarStressTestConfig {
  std::optional<std::uint32_t> min_criteria_met;
  std::optional<double> max_debt_ebitdar, stress_ebitdar_reduction;
  static constexpr auto spec() {
    using R = DebtEbitdarStressTestConfig;
    return config::record<R>("DebtEbitdarStressTestConfig", "",
                             config::field("minCriteriaMet", &R::min_criteria_met, 2u),
                             config::field("maxDebtEbitdar", &R::max_debt_ebitdar, 4.0),
                             config::field("stressEbitdarReduction", &R::stress_ebitdar_reduction, 0.2));
  }
};

// max_ev_fcf is the one bound shared by the below and the inside criterion. fcf_threshold, default
// 0, is the floor that free cash flow must pass for the second point.
struct EvFcf10yrBandConfig {
  std::optional<std::uint32_t> min_criteria_met;
  std::optional<double> max_ev_fcf, fcf_threshold;
  static constexpr auto spec() {
    using R = EvFcf10yrBandConfig;
    return config::record<R>("EvFcf10yrBandConfig", "", config::field("minCriteriaMet", &R::min_criteria_met, 2u),
                             config::field("maxEvFcf", &R::max_ev_fcf, 15.0),
                             config::field("fcfThreshold", &R::fcf_threshold, 0.0));
  }
};

struct EvRevenueMultiplesConfig {
  std::optional<std::uint32_t> min_criteria_met;
  std::optional<double> ev_revenue_threshold;
  std::optional<double> revenue_growth_threshold;  // accepted, not read: one report shows no growth
  static constexpr auto spec() {
    using R = EvRevenueMultiplesConfig;
    return config::record<R>("EvRevenueMultiplesConfig", "", config::field("minCriteriaMet", &R::min_criteria_met, 2u),
                             config::field("evRevenueThreshold", &R::ev_revenue_threshold, 3.0),
                             config::field("revenueGrowthThreshold", &R::revenue_growth_threshold));
  }
};

// ev_sales_threshold is compared with the EV-to-revenue figure. No criterion reads
// sales_growth_threshold directly: prepare turns it into the level 1 + threshold, which
// sales_outgrow_costs uses.
struct EvSalesFairValueConfig {
  std::optional<std::uint32_t> min_criteria_met;
  std::optional<double> ev_sales_threshold, sales_growth_threshold;
  static constexpr auto spec() {
    using R = EvSalesFairValueConfig;
    return config::record<R>("EvSalesFairValueConfig", "", config::field("minCriteriaMet", &R::min_criteria_met, 2u),
                             config::field("evSalesThreshold", &R::ev_sales_threshold, 2.0),
                             config::field("salesGrowthThreshold", &R::sales_growth_threshold, 0.05));
  }
};

// prepare multiplies both values into the buffer level, 4.5 with the defaults 3 and 1.5. Two of
// the three criteria also read the minimum straight from the config.
struct InterestCoverageBufferConfig {
  std::optional<std::uint32_t> min_criteria_met;
  std::optional<double> min_interest_coverage, buffer_multiplier;
  static constexpr auto spec() {
    using R = InterestCoverageBufferConfig;
    return config::record<R>("InterestCoverageBufferConfig", "",
                             config::field("minCriteriaMet", &R::min_criteria_met, 2u),
                             config::field("minInterestCoverage", &R::min_interest_coverage, 3.0),
                             config::field("bufferMultiplier", &R::buffer_multiplier, 1.5));
  }
};

// Only net_cash_or_low_leverage reads these two values. Debt to equity is the fallback it uses
// when net cash is missing or not above the minimum; the other two points have fixed thresholds.
struct NetCashPositionToggleConfig {
  std::optional<std::uint32_t> min_criteria_met;
  std::optional<double> min_net_cash, max_debt_to_equity;
  static constexpr auto spec() {
    using R = NetCashPositionToggleConfig;
    return config::record<R>("NetCashPositionToggleConfig", "",
                             config::field("minCriteriaMet", &R::min_criteria_met, 2u),
                             config::field("minNetCash", &R::min_net_cash, 0.0),
                             config::field("maxDebtToEquity", &R::max_debt_to_equity, 1.0));
  }
};

struct NormalPeFutureFairValueConfig {
  std::optional<std::uint32_t> min_criteria_met;
  // Both the below and the inside criterion of NormalPeFutureFairValue compare this ceiling with
  // the price-to-earnings figure.
  std::optional<double> max_forward_pe;
  std::optional<double> earnings_growth_threshold;  // accepted, not read: one report shows no growth
  static constexpr auto spec() {
    using R = NormalPeFutureFairValueConfig;
    return config::record<R>("NormalPeFutureFairValueConfig", "",
                             config::field("minCriteriaMet", &R::min_criteria_met, 2u),
                             config::field("maxForwardPe", &R::max_forward_pe, 20.0),
                             config::field("earningsGrowthThreshold", &R::earnings_growth_threshold));
  }
};

// min_coverage_ratio bounds the dividend-cover figure and dividend_yield_threshold bounds the
// dividend yield. The third point, dividends paid above zero, has no setting.
struct OcfCoverageDividendsConfig {
  std::optional<std::uint32_t> min_criteria_met;
  std::optional<double> min_coverage_ratio, dividend_yield_threshold;
  static constexpr auto spec() {
    using R = OcfCoverageDividendsConfig;
    return config::record<R>("OcfCoverageDividendsConfig", "",
                             config::field("minCriteriaMet", &R::min_criteria_met, 2u),
                             config::field("minCoverageRatio", &R::min_coverage_ratio, 1.5),
                             config::field("dividendYieldThreshold", &R::dividend_yield_threshold, 0.02));
  }
};

// ps_threshold serves both the below and the inside criterion. sales_growth_threshold reaches the
// criteria only through prepare's level of 1 + threshold, which is 1.05 by default.
struct PriceSalesFairValueConfig {
  std::optional<std::uint32_t> min_criteria_met;
  std::optional<double> ps_threshold, sales_growth_threshold;
  static constexpr auto spec() {
    using R = PriceSalesFairValueConfig;
    return config::record<R>("PriceSalesFairValueConfig", "", config::field("minCriteriaMet", &R::min_criteria_met, 2u),
                             config::field("psThreshold", &R::ps_threshold, 1.5),
                             config::field("salesGrowthThreshold", &R::sales_growth_threshold, 0.05));
  }
};

// max_price_to_owner_earnings caps the multiple and owner_earnings_threshold, default 0, sets the
// floor for owner earnings. The third point asks for the multiple itself to be above zero.
struct PriceToOwnerEarningsConfig {
  std::optional<std::uint32_t> min_criteria_met;
  std::optional<double> max_price_to_owner_earnings, owner_earnings_threshold;
  static constexpr auto spec() {
    using R = PriceToOwnerEarningsConfig;
    return config::record<R>("PriceToOwnerEarningsConfig", "",
                             config::field("minCriteriaMet", &R::min_criteria_met, 2u),
                             config::field("maxPriceToOwnerEarnings", &R::max_price_to_owner_earnings, 15.0),
                             config::field("ownerEarningsThreshold", &R::owner_earnings_threshold, 0.0));
  }
};

struct QuickRatioStressTestConfig {
  std::optional<std::uint32_t> min_criteria_met;
  std::optional<double> min_quick_ratio, stress_reduction;
  static constexpr auto spec() {
    using R = QuickRatioStressTestConfig;
    return config::record<R>("QuickRatioStressTestConfig", "",
                             config::field("minCriteriaMet", &R::min_criteria_met, 2u),
                             config::field("minQuickRatio", &R::min_quick_ratio, 1.2),
                             config::field("stressReduction", &R::stress_reduction, 0.2));
  }
};

// max_payout_ratio is an upper bound, so payout 0.5 passes and 0.7 fails at the default 0.6.
// min_dividend_yield is a lower bound, and the earnings point is fixed at EPS above zero.
struct ReturnOfCapitalVsGrowthConfig {
  std::optional<std::uint32_t> min_criteria_met;
  std::optional<double> max_payout_ratio, min_dividend_yield;
  static constexpr auto spec() {
    using R = ReturnOfCapitalVsGrowthConfig;
    return config::record<R>("ReturnOfCapitalVsGrowthConfig", "",
                             config::field("minCriteriaMet", &R::min_criteria_met, 2u),
                             config::field("maxPayoutRatio", &R::max_payout_ratio, 0.6),
                             config::field("minDividendYield", &R::min_dividend_yield, 0.02));
  }
};

// min_current_ratio and min_working_capital_to_assets set two of the three points; positive
// working capital is fixed at zero.
struct WorkingCapitalHealthConfig {
  std::optional<std::uint32_t> min_criteria_met;
  std::optional<double> min_current_ratio, min_working_capital_to_assets;
  static constexpr auto spec() {
    using R = WorkingCapitalHealthConfig;
    return config::record<R>("WorkingCapitalHealthConfig", "",
                             config::field("minCriteriaMet", &R::min_criteria_met, 2u),
                             config::field("minCurrentRatio", &R::min_current_ratio, 1.5),
                             config::field("minWorkingCapitalToAssets", &R::min_working_capital_to_assets, 0.1));
  }
};

// Revenue above zero and above its costs by the growth margin (the context's
// level, 1 + the threshold); costs that are not reported do not stand in its way.
template <class Context>
bool sales_outgrow_costs(const records::FundamentalPoint& r, const Context& c) {
  // Context must carry a `level`, which the leveled checklists set in prepare to 1 + their sales
  // growth threshold.
  const auto& d = r.data;
  // A missing or non-positive revenue fails, even when costs are missing.
  if (!(d.revenue && *d.revenue > 0.0)) return false;
  // With level 1.05, revenue 110 passes against costs 100 (110 > 105) and fails against costs 106
  // (110 > 111.3 is false). Missing costs pass outright.
  return !d.cost_and_expenses || *d.revenue > *d.cost_and_expenses * c.level;
}

// ---- the investors' checklists: eight points each ----

struct BenjaminGraham : Checklist<ValueChecklistConfig> {
  using K = ReportCriteria<Config>;
  // Every threshold here is a literal, so ValueChecklistConfig only sets how many of the eight
  // entries must be met.
  static constexpr std::array criteria = {
      K::below<figures::price_to_earnings, 15.0>("price to earnings"),
      K::below<figures::price_to_book, 1.5>("price to book"),
      K::above<figures::current_ratio, 2.0>("current ratio"),
      K::below<figures::debt_to_equity, 0.5>("debt to equity"),
      // Positive earnings weigh two points.
      K::above<figures::eps, 0.0>("positive earnings"),
      K::above<figures::eps, 0.0>("positive earnings, second point"),
      K::above<figures::working_capital, 0.0>("positive working capital"),
      K::above<figures::dividends_per_share, 0.0>("pays a dividend"),
  };
};

struct BillMiller : Checklist<ValueChecklistConfig> {
  using K = ReportCriteria<Config>;
  // The size point asks for a market value above 500 million, while WalterSchloss asks for one
  // below 1 billion. A company valued between the two, say 700 million, earns the size point in
  // both lists.
  static constexpr std::array criteria = {
      K::below<figures::price_to_earnings, 20.0>("price to earnings"),
      K::above<figures::revenue, 0.0>("positive revenue"),
      K::above<figures::revenue_over_costs, 0.0>("revenue covers costs"),
      K::above<figures::free_cash_flow_yield, 0.0>("positive free-cash-flow yield"),
      K::above<figures::return_on_equity, 0.15>("return on equity"),
      K::above<figures::operating_income_to_debt, 3.0>("operating income covers debt"),
      K::above<figures::market_cap, 500'000'000.0>("size"),
      K::below<figures::price_to_sales, 3.0>("price to sales"),
  };
};

struct JohnTempleton : Checklist<ValueChecklistConfig> {
  using K = ReportCriteria<Config>;
  // Shares the price-to-earnings ceiling of 15 with BenjaminGraham, but is looser on price to book
  // (below 2 against 1.5) and current ratio (above 1.5 against 2). Dividends enter only through
  // cover above 2.
  static constexpr std::array criteria = {
      K::below<figures::price_to_earnings, 15.0>("price to earnings"),
      K::below<figures::price_to_book, 2.0>("price to book"),
      K::above<figures::current_ratio, 1.5>("current ratio"),
      K::below<figures::debt_to_equity, 0.6>("debt to equity"),
      K::above<figures::return_on_equity, 0.1>("return on equity"),
      K::above<figures::eps, 0.0>("positive earnings"),
      K::above<figures::free_cash_flow, 0.0>("positive free cash flow"),
      K::above<figures::dividend_cover, 2.0>("dividend coverage"),
  };
};

struct WalterSchloss : Checklist<ValueChecklistConfig> {
  using K = ReportCriteria<Config>;
  // Market value is bounded from above here: below 1 billion earns the small-company point. Equity
  // to assets above 0.8 and debt to equity below 0.3 both favour a balance sheet carried mostly by
  // equity.
  static constexpr std::array criteria = {
      K::below<figures::price_to_book, 1.0>("price below book"),
      K::below<figures::market_cap, 1'000'000'000.0>("small company"),
      K::below<figures::debt_to_equity, 0.3>("debt to equity"),
      K::above<figures::book_value_per_share, 0.0>("positive book value per share"),
      K::above<figures::eps, 0.0>("positive earnings"),
      K::above<figures::equity_to_assets, 0.8>("equity to assets"),
      K::above<figures::current_ratio, 2.0>("current ratio"),
      K::above<figures::cash_to_market_cap, 0.1>("cash to market value"),
  };
};

// ---- cash generation, returns and multiples: three points each ----

struct FreeCashFlowAnalysis : Checklist<FreeCashFlowAnalysisConfig> {
  using K = ReportCriteria<Config>;
  static constexpr std::array criteria = {
      K::above<figures::free_cash_flow_margin, &Config::fcf_margin_threshold>("free-cash-flow margin"),
      K::above<figures::free_cash_flow_yield, &Config::fcf_yield_threshold>("free-cash-flow yield"),
      K::above<figures::free_cash_flow, 0.0>("positive free cash flow"),
  };
};

// The return is on equity; the cost of capital is interest over debt and
// equity. A report without interest expense shows no cost to compare with.
struct WaccVsRoicSpread : Checklist<WaccVsRoicSpreadConfig> {
  using K = ReportCriteria<Config>;
  // Return on equity minus interest expense over debt plus equity. It is empty when ROE or
  // interest expense is missing, and both spread-based rules then fail.
  static std::optional<double> spread(const Record& r);
  static bool return_above_cost(const Record& r, const Config&);
  static bool spread_above_floor(const Record& r, const Config& c);
  // With the defaults, ROE 0.18 against a cost of 0.05 gives spread 0.13 and meets all three
  // points. ROE 0.08 against the same cost gives 0.03: above zero, but under both min_roic 0.1 and
  // the 0.05 floor, so it meets only one point and is not flagged.
  static constexpr std::array criteria = {
      K::rule("return above the cost of capital", &return_above_cost),
      K::above<figures::return_on_equity, &Config::min_roic>("return above the floor"),
      K::rule("spread above the floor", &spread_above_floor),
  };
};

struct EvEbitdaFairValue : Checklist<EvEbitdaFairValueConfig> {
  using K = ReportCriteria<Config>;
  static constexpr std::array criteria = {
      K::below<figures::ev_to_ebitda, &Config::ev_ebitda_threshold>("cheap multiple"),
      K::above<figures::ebitda_margin, &Config::ebitda_margin_threshold>("margin"),
      K::inside<figures::ev_to_ebitda, &Config::ev_ebitda_threshold>("positive cheap multiple"),
  };
};

// The reports carry no burn rate, so cash on hand decides all three points.
struct CashBurnRunway : Checklist<CashBurnRunwayConfig> {
  using K = ReportCriteria<Config>;
  // All three entries test cash above zero, so a report meets either three points or none. Any
  // minCriteriaMet from 1 to 3, including the default 2, therefore flags exactly the reports with
  // positive cash.
  static constexpr std::array criteria = {
      K::above<figures::cash, 0.0>("runway"),
      K::above<figures::cash, 0.0>("cash to burn"),
      K::above<figures::cash, 0.0>("positive cash"),
  };
};

// The level is the stress divisor, 1 - the reduction of EBITDA.
struct DebtEbitdarStressTest : Checklist<DebtEbitdarStressTestConfig> {
  using Context = Leveled<Config>;
  using K = ReportCriteria<Context>;
  // Returns an error text for a reduction outside [0, 1) and nothing otherwise. A reduction it
  // accepts gives prepare a level in (0, 1].
  static std::optional<std::string> check(const Config& c);
  static Context prepare(const Config& c) { return {c, 1.0 - *c.stress_ebitdar_reduction}; }
  static bool stressed_leverage(const Record& r, const Context& c);
  // With the defaults, leverage 4.5 fails the unstressed ceiling of 4 but passes the stressed test
  // (4.5 / 0.8 = 5.625 < 6). With interest coverage above 3 the report still reaches two points.
  static constexpr std::array criteria = {
      K::below<figures::debt_to_ebitda, &Config::max_debt_ebitdar>("leverage"),
      K::rule("stressed leverage", &stressed_leverage),
      K::above<figures::interest_coverage, 3.0>("interest coverage"),
  };
};

struct EvFcf10yrBand : Checklist<EvFcf10yrBandConfig> {
  using K = ReportCriteria<Config>;
  // Both multiple criteria read max_ev_fcf, so the band's top is a single setting.
  static constexpr std::array criteria = {
      K::below<figures::ev_to_fcf, &Config::max_ev_fcf>("multiple below the band's top"),
      K::above<figures::free_cash_flow, &Config::fcf_threshold>("free cash flow"),
      K::inside<figures::ev_to_fcf, &Config::max_ev_fcf>("multiple inside the band"),
  };
};

struct EvRevenueMultiples : Checklist<EvRevenueMultiplesConfig> {
  using K = ReportCriteria<Config>;
  static constexpr std::array criteria = {
      K::below<figures::ev_to_revenue, &Config::ev_revenue_threshold>("multiple below the limit"),
      K::above<figures::revenue, 0.0>("positive revenue"),
      K::inside<figures::ev_to_revenue, &Config::ev_revenue_threshold>("multiple inside the band"),
  };
};

// The level is 1 + the sales growth threshold.
struct EvSalesFairValue : Checklist<EvSalesFairValueConfig> {
  using Context = Leveled<Config>;
  using K = ReportCriteria<Context>;
  static Context prepare(const Config& c) { return {c, 1.0 + *c.sales_growth_threshold}; }
  // The multiple points compare EV to revenue with ev_sales_threshold, the same figure that
  // EvRevenueMultiples bounds with its own threshold.
  static constexpr std::array criteria = {
      K::below<figures::ev_to_revenue, &Config::ev_sales_threshold>("multiple below the limit"),
      K::rule("sales outgrow costs", &sales_outgrow_costs<Context>),
      K::inside<figures::ev_to_revenue, &Config::ev_sales_threshold>("multiple inside the band"),
  };
};

// ---- coverage, cash and forward earnings ----

// The level is the buffer coverage, the minimum times the multiplier.
struct InterestCoverageBuffer : Checklist<InterestCoverageBufferConfig> {
  using Context = Leveled<Config>;
  using K = ReportCriteria<Context>;
  static Context prepare(const Config& c) { return {c, *c.min_interest_coverage * *c.buffer_multiplier}; }
  // Under the defaults, coverage 4 meets both minimum points but not the 4.5 buffer, which already
  // reaches the default 2. Coverage 5 meets all three points and coverage 2.5 meets none.
  static constexpr std::array criteria = {
      K::above<figures::interest_coverage, &Config::min_interest_coverage>("coverage above the minimum"),
      K::above<figures::interest_coverage, &Context::level>("coverage above the buffer"),
      // Coverage above the minimum weighs two points.
      K::above<figures::interest_coverage, &Config::min_interest_coverage>("coverage above the minimum, second point"),
  };
};

struct NetCashPositionToggle : Checklist<NetCashPositionToggleConfig> {
  using K = ReportCriteria<Config>;
  static bool net_cash_or_low_leverage(const Record& r, const Config& c);
  // Net cash of 10 clears the rule outright. With net cash missing or at 0, debt to equity 0.8
  // still passes under the default ceiling of 1. The cash-share and coverage points use the fixed
  // values 0.1 and 5.
  static constexpr std::array criteria = {
      K::rule("net cash or low leverage", &net_cash_or_low_leverage),
      K::above<figures::cash_to_assets, 0.1>("cash share of assets"),
      K::above<figures::interest_coverage, 5.0>("operating coverage"),
  };
};

struct NormalPeFutureFairValue : Checklist<NormalPeFutureFairValueConfig> {
  using K = ReportCriteria<Config>;
  // One ceiling, max_forward_pe, governs two of the three points, once through below and once
  // through inside.
  static constexpr std::array criteria = {
      K::above<figures::eps, 0.0>("positive earnings"),
      K::below<figures::price_to_earnings, &Config::max_forward_pe>("price to earnings below the ceiling"),
      K::inside<figures::price_to_earnings, &Config::max_forward_pe>("positive price to earnings below the ceiling"),
  };
};

struct OcfCoverageDividends : Checklist<OcfCoverageDividendsConfig> {
  using K = ReportCriteria<Config>;
  static constexpr std::array criteria = {
      K::above<figures::dividend_cover, &Config::min_coverage_ratio>("cash flow covers dividends"),
      K::above<figures::dividend_yield, &Config::dividend_yield_threshold>("dividend yield"),
      K::above<figures::dividends_paid, 0.0>("pays dividends"),
  };
};

// ---- fair value, liquidity and capital return ----

// The level is 1 + the sales growth threshold.
struct PriceSalesFairValue : Checklist<PriceSalesFairValueConfig> {
  using Context = Leveled<Config>;
  using K = ReportCriteria<Context>;
  static Context prepare(const Config& c) { return {c, 1.0 + *c.sales_growth_threshold}; }
  // Uses the same sales_outgrow_costs rule as EvSalesFairValue, driven by this checklist's own
  // sales_growth_threshold.
  static constexpr std::array criteria = {
      K::below<figures::price_to_sales, &Config::ps_threshold>("price to sales below the threshold"),
      K::rule("sales outgrow costs", &sales_outgrow_costs<Context>),
      K::inside<figures::price_to_sales, &Config::ps_threshold>("positive price to sales below the threshold"),
  };
};

struct PriceToOwnerEarnings : Checklist<PriceToOwnerEarningsConfig> {
  using K = ReportCriteria<Config>;
  // The first and third points bound the same multiple from both sides: a multiple of -5 meets the
  // ceiling point but not the positive point.
  static constexpr std::array criteria = {
      K::below<figures::price_to_owner_earnings, &Config::max_price_to_owner_earnings>("price to owner earnings"),
      K::above<figures::owner_earnings, &Config::owner_earnings_threshold>("owner earnings above the threshold"),
      K::above<figures::price_to_owner_earnings, 0.0>("positive price to owner earnings"),
  };
};

// The level is what is left of the quick ratio under stress, 1 - the reduction.
struct QuickRatioStressTest : Checklist<QuickRatioStressTestConfig> {
  using Context = Leveled<Config>;
  using K = ReportCriteria<Context>;
  static Context prepare(const Config& c) { return {c, 1.0 - *c.stress_reduction}; }
  static bool stressed_quick_ratio(const Record& r, const Context& c);
  // With the defaults, quick ratio 1.3 meets both the 1.2 minimum and the stress test (0.8 × 1.3 =
  // 1.04 > 1). A ratio of 1.22 meets the minimum but fails the stress test (0.976).
  static constexpr std::array criteria = {
      K::above<figures::quick_ratio, &Config::min_quick_ratio>("quick ratio"),
      K::rule("stress test", &stressed_quick_ratio),
      K::above<figures::cash_to_current_liabilities, 0.5>("cash cover"),
  };
};

struct ReturnOfCapitalVsGrowth : Checklist<ReturnOfCapitalVsGrowthConfig> {
  using K = ReportCriteria<Config>;
  static constexpr std::array criteria = {
      K::below<figures::payout_ratio, &Config::max_payout_ratio>("reasonable payout"),
      K::above<figures::dividend_yield, &Config::min_dividend_yield>("attractive yield"),
      K::above<figures::eps, 0.0>("positive earnings"),
  };
};

struct WorkingCapitalHealth : Checklist<WorkingCapitalHealthConfig> {
  using K = ReportCriteria<Config>;
  // With the defaults, a current ratio of 1.6, positive working capital and working capital at
  // 0.08 of assets meet two points, enough for the default 2.
  static constexpr std::array criteria = {
      K::above<figures::current_ratio, &Config::min_current_ratio>("current ratio"),
      K::above<figures::working_capital, 0.0>("positive working capital"),
      K::above<figures::working_capital_to_assets, &Config::min_working_capital_to_assets>("working capital to assets"),
  };
};

}  // namespace velmoric::strategies::fundamentals
