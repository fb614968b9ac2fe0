// The growth checklists over company reports. Their names speak of peers,
// periods and quarters, but each report is judged by its own figures: the
// keys that would set a history (`period`, `cagrPeriod`, `periods`,
// `minQuarters`, `acceleratingPeriods`, `maxVolatility`,
// `confidenceThreshold`, `revenueGuidanceBeat`) are read and checked, and
// no rule uses them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/config.hpp"
#include "strategies/fundamentals/criteria.hpp"
#include "strategies/fundamentals/report_figures.hpp"

namespace velmoric::strategies::fundamentals {

// Shared by EarningsGrowthVsCompetitionStrategy and RevenueGrowthVsCompetitionStrategy. The
// earnings screen compares against growth_premium as given, while the revenue screen reads it
// through MillionsChecklist. Defaults are two criteria and a premium of 0.05; period has no
// default.
struct GrowthVsCompetitionConfig {
  std::optional<std::uint32_t> min_criteria_met;
  std::optional<double> growth_premium;
  std::optional<std::uint32_t> period;
  // The spec gives the record's name and its keys, each bound to a member. A key listed without a
  // default, such as period here, stays empty unless the caller sets it.
  static constexpr auto spec() {
    using R = GrowthVsCompetitionConfig;
    return config::record<R>("GrowthVsCompetitionConfig", "", config::field("minCriteriaMet", &R::min_criteria_met, 2u),
                             config::field("growthPremium", &R::growth_premium, 0.05),
                             config::field("period", &R::period));
  }
};

// Has the same keys and count default as GrowthVsCompetitionConfig, without period. The premium
// defaults to 0.03, and RevenueGrowthVsCompetitorsStrategy turns it into its revenue bar.
struct RevenueGrowthVsCompetitorsConfig {
  std::optional<std::uint32_t> min_criteria_met;
  std::optional<double> growth_premium;
  static constexpr auto spec() {
    using R = RevenueGrowthVsCompetitorsConfig;
    return config::record<R>("RevenueGrowthVsCompetitorsConfig", "",
                             config::field("minCriteriaMet", &R::min_criteria_met, 2u),
                             config::field("growthPremium", &R::growth_premium, 0.03));
  }
};

// Both thresholds become bars in RevenueGrowthAnalysisStrategy::prepare: yoyThreshold for revenue
// and cagrThreshold for operating income.
struct RevenueGrowthAnalysisConfig {
  std::optional<std::uint32_t> min_criteria_met;
  std::optional<double> yoy_threshold;
  std::optional<double> cagr_threshold;
  std::optional<std::uint32_t> cagr_period;
  static constexpr auto spec() {
    using R = RevenueGrowthAnalysisConfig;
    return config::record<R>("RevenueGrowthAnalysisConfig", "",
                             config::field("minCriteriaMet", &R::min_criteria_met, 2u),
                             config::field("yoyThreshold", &R::yoy_threshold, 0.1),
                             config::field("cagrThreshold", &R::cagr_threshold, 0.15),
                             config::field("cagrPeriod", &R::cagr_period));
  }
};

// minSgr bounds the sustainable growth figure, and actualGrowthThreshold bounds the eps_or_0
// figure rather than any measured growth.
struct SustainableGrowthRateConfig {
  std::optional<std::uint32_t> min_criteria_met;
  std::optional<double> min_sgr;
  std::optional<double> actual_growth_threshold;
  static constexpr auto spec() {
    using R = SustainableGrowthRateConfig;
    return config::record<R>("SustainableGrowthRateConfig", "",
                             config::field("minCriteriaMet", &R::min_criteria_met, 2u),
                             config::field("minSgr", &R::min_sgr, 0.05),
                             config::field("actualGrowthThreshold", &R::actual_growth_threshold, 0.03));
  }
};

// minReinvestmentRate bounds the retention figure, and roeThreshold bounds return on equity.
struct EarningsReinvestmentRateConfig {
  std::optional<std::uint32_t> min_criteria_met;
  std::optional<double> min_reinvestment_rate;
  std::optional<double> roe_threshold;
  static constexpr auto spec() {
    using R = EarningsReinvestmentRateConfig;
    return config::record<R>("EarningsReinvestmentRateConfig", "",
                             config::field("minCriteriaMet", &R::min_criteria_met, 2u),
                             config::field("minReinvestmentRate", &R::min_reinvestment_rate, 0.3),
                             config::field("roeThreshold", &R::roe_threshold, 0.15));
  }
};

// minQtrGrowth (default 0.02) becomes the revenue bar through MillionsChecklist.
struct QoqRevenueMomentumConfig {
  std::optional<std::uint32_t> min_criteria_met;
  std::optional<double> min_qtr_growth;
  std::optional<std::uint32_t> accelerating_periods;
  static constexpr auto spec() {
    using R = QoqRevenueMomentumConfig;
    return config::record<R>("QoqRevenueMomentumConfig", "", config::field("minCriteriaMet", &R::min_criteria_met, 2u),
                             config::field("minQtrGrowth", &R::min_qtr_growth, 0.02),
                             config::field("acceleratingPeriods", &R::accelerating_periods));
  }
};

// Listed in the same order as TopQuartileStrategy::metrics, so a name's position here matches the
// row of its criterion. The array also serves as the default list of TopQuartileConfig.
inline constexpr std::string_view kTopQuartileMetrics[] = {"revenue", "net_income", "operating_cash_flow", "eps"};

struct TopQuartileConfig {
  std::optional<std::vector<std::string>> metrics;
  // Without a configured list, all four names of kTopQuartileMetrics are used, once each.
  static constexpr auto spec() {
    return config::record<TopQuartileConfig>(
        "TopQuartileConfig", "",
        config::field("metrics", &TopQuartileConfig::metrics, std::span<const std::string_view>(kTopQuartileMetrics)));
  }
};

// Only minCriteriaMet has a default here; maxVolatility and periods stay empty unless set.
struct RevenueVolatilityScoreConfig {
  std::optional<std::uint32_t> min_criteria_met;
  std::optional<double> max_volatility;
  std::optional<std::uint32_t> periods;
  static constexpr auto spec() {
    using R = RevenueVolatilityScoreConfig;
    return config::record<R>("RevenueVolatilityScoreConfig", "",
                             config::field("minCriteriaMet", &R::min_criteria_met, 2u),
                             config::field("maxVolatility", &R::max_volatility), config::field("periods", &R::periods));
  }
};

// The default of 0.3 for maxSeasonalityIndex is the value SeasonalityIndexRevenueStrategy converts
// into its revenue bar.
struct SeasonalityIndexRevenueConfig {
  std::optional<std::uint32_t> min_criteria_met;
  std::optional<double> max_seasonality_index;
  std::optional<std::uint32_t> min_quarters;
  static constexpr auto spec() {
    using R = SeasonalityIndexRevenueConfig;
    return config::record<R>("SeasonalityIndexRevenueConfig", "",
                             config::field("minCriteriaMet", &R::min_criteria_met, 2u),
                             config::field("maxSeasonalityIndex", &R::max_seasonality_index, 0.3),
                             config::field("minQuarters", &R::min_quarters));
  }
};

// Defaults to three criteria met, against the four criteria of ManagementEarningsCallToneStrategy.
// toneThreshold defaults to 0.7; confidenceThreshold has no default.
struct MgmtEarningsCallToneConfig {
  std::optional<std::uint32_t> min_criteria_met;
  std::optional<double> tone_threshold;
  std::optional<double> confidence_threshold;
  static constexpr auto spec() {
    using R = MgmtEarningsCallToneConfig;
    return config::record<R>("MgmtEarningsCallToneConfig", "",
                             config::field("minCriteriaMet", &R::min_criteria_met, 3u),
                             config::field("toneThreshold", &R::tone_threshold, 0.7),
                             config::field("confidenceThreshold", &R::confidence_threshold));
  }
};

// revenueGuidanceBeat is an optional flag with no default. revenueSentimentThreshold (0.6) becomes
// the net income bar.
struct EarningsCallRevenueConfig {
  std::optional<std::uint32_t> min_criteria_met;
  std::optional<bool> revenue_guidance_beat;
  std::optional<double> revenue_sentiment_threshold;
  static constexpr auto spec() {
    using R = EarningsCallRevenueConfig;
    return config::record<R>("EarningsCallRevenueConfig", "",
                             config::field("minCriteriaMet", &R::min_criteria_met, 2u),
                             config::field("revenueGuidanceBeat", &R::revenue_guidance_beat),
                             config::field("revenueSentimentThreshold", &R::revenue_sentiment_threshold, 0.6));
  }
};

// The twins of one configuration: earnings per share against the premium
// itself, revenue against the premium in millions.
struct EarningsGrowthVsCompetitionStrategy : Checklist<GrowthVsCompetitionConfig> {
  // The premium bounds earnings per share directly. With the default 0.05, earnings per share of
  // 0.04 misses it, so a report needs both a positive return on equity and a positive operating
  // cash flow to reach two criteria.
  static constexpr std::array criteria = {
      report_criterion<Config, above(figures::eps_or_0, &Config::growth_premium)>("earnings level"),
      report_criterion<Config, above(figures::return_on_equity, 0.0)>("return on equity"),
      report_criterion<Config, above(figures::operating_cash_flow, 0.0)>("cash generation"),
  };
};

struct RevenueGrowthVsCompetitionStrategy
    : MillionsChecklist<GrowthVsCompetitionConfig, &GrowthVsCompetitionConfig::growth_premium> {
  // CountAndBar::bar is the value MillionsChecklist derives from growth_premium. The margin and
  // operating income tests only ask for a positive figure.
  static constexpr std::array criteria = {
      report_criterion<CountAndBar, above(figures::revenue_or_0, &CountAndBar::bar)>("revenue level"),
      report_criterion<CountAndBar, above(figures::operating_margin, 0.0)>("operating margin"),
      report_criterion<CountAndBar, above(figures::operating_income, 0.0)>("operating profit"),
  };
};

struct RevenueGrowthVsCompetitorsStrategy
    : MillionsChecklist<RevenueGrowthVsCompetitorsConfig, &RevenueGrowthVsCompetitorsConfig::growth_premium> {
  // Only the revenue test reads the configured premium. Market value and enterprise value just
  // have to be positive.
  static constexpr std::array criteria = {
      report_criterion<CountAndBar, above(figures::revenue_or_0, &CountAndBar::bar)>("revenue level"),
      report_criterion<CountAndBar, above(figures::market_cap, 0.0)>("market value"),
      report_criterion<CountAndBar, above(figures::enterprise_value, 0.0)>("enterprise value"),
  };
};

// Uses its own Context instead of a checklist base, so that both thresholds are converted once per
// configuration rather than in every criterion.
struct RevenueGrowthAnalysisStrategy : ReportScreen<RevenueGrowthAnalysisConfig> {
  struct Context {
    std::uint32_t need;
    double revenue_bar, operating_bar;
  };
  // Dereferences all three fields without a check; the spec gives each of them a default (2, 0.1
  // and 0.15). cagr_threshold becomes the bar for operating income, not for any growth rate.
  static Context prepare(const Config& c) {
    return {*c.min_criteria_met, millions(*c.yoy_threshold), millions(*c.cagr_threshold)};
  }
  // The count comes straight from minCriteriaMet as copied in prepare.
  static std::uint32_t min_met(const Context& c) { return c.need; }
  // Only the profit test has a fixed bound: net income must be above 0.
  static constexpr std::array criteria = {
      report_criterion<Context, above(figures::revenue_or_0, &Context::revenue_bar)>("revenue level"),
      report_criterion<Context, above(figures::operating_income_or_0, &Context::operating_bar)>(
          "operating income level"),
      report_criterion<Context, above(figures::net_income, 0.0)>("profit"),
  };
};

struct SustainableGrowthRateStrategy : Checklist<SustainableGrowthRateConfig> {
  // The return on equity bound is the constant 0.15, not a configuration field. roeThreshold
  // exists only in EarningsReinvestmentRateConfig.
  static constexpr std::array criteria = {
      report_criterion<Config, above(figures::sustainable_growth, &Config::min_sgr)>("sustainable growth"),
      report_criterion<Config, above(figures::eps_or_0, &Config::actual_growth_threshold)>(
          "earnings level"),
      report_criterion<Config, above(figures::return_on_equity, 0.15)>("return on equity"),
  };
};

struct EarningsReinvestmentRateStrategy : Checklist<EarningsReinvestmentRateConfig> {
  // Retention must beat minReinvestmentRate (default 0.3) and return on equity must beat
  // roeThreshold (default 0.15). Operating income only has to be positive.
  static constexpr std::array criteria = {
      report_criterion<Config, above(figures::retention, &Config::min_reinvestment_rate)>("retention"),
      report_criterion<Config, above(figures::return_on_equity, &Config::roe_threshold)>("return on equity"),
      report_criterion<Config, above(figures::operating_income, 0.0)>("operating profit"),
  };
};

struct QoqRevenueMomentumStrategy
    : MillionsChecklist<QoqRevenueMomentumConfig, &QoqRevenueMomentumConfig::min_qtr_growth> {
  // Revenue is held to the bar made from minQtrGrowth. The other two figures only need to be
  // positive.
  static constexpr std::array criteria = {
      report_criterion<CountAndBar, above(figures::revenue_or_0, &CountAndBar::bar)>("revenue scale"),
      report_criterion<CountAndBar, above(figures::operating_income, 0.0)>("operating profit"),
      report_criterion<CountAndBar, above(figures::market_cap, 0.0)>("market value"),
  };
};

// A majority vote of the configured metrics, each judged in the one report:
// no ranking across the list despite the name. Every entry of the list votes,
// duplicates and names that select no metric (which never vote yes) included.
struct TopQuartileStrategy : ReportScreen<TopQuartileConfig> {
  // Built by prepare from the configured names and read by pass for every report.
  struct Context {
    std::vector<std::size_t> entries;  // a row of `metrics`, or metrics.size() for a name that selects none
    std::size_t need;
  };
  // The rows follow kTopQuartileMetrics, and each asks only that its figure in this one report be
  // positive.
  static constexpr std::array metrics = {
      report_criterion<Context, above(figures::revenue, 0.0)>("revenue"),
      report_criterion<Context, above(figures::net_income, 0.0)>("net_income"),
      report_criterion<Context, above(figures::operating_cash_flow, 0.0)>("operating_cash_flow"),
      report_criterion<Context, above(figures::eps, 0.0)>("eps"),
  };
  // Fills entries with one row index per configured name and sets need, the number of yes votes
  // pass requires.
  static Context prepare(const Config& c);
  // Example: names revenue, eps, revenue and one unknown name give entries 0, 3, 0 and 4. A report
  // with positive revenue and negative earnings per share collects two votes, from the two revenue
  // rows.
  static bool pass(const Record& r, const Context& c) {
    std::size_t votes = 0;
    // The bound check keeps the sentinel index metrics.size() from reading past the array, so such
    // an entry never votes yes.
    for (std::size_t k : c.entries) votes += k < metrics.size() && metrics[k].met(r, c) ? 1 : 0;
    // Ties count as a pass, because need is compared with at least, not strictly more.
    return votes >= c.need;
  }
};

// Three positivity tests on the report's own figures; no configured value enters any of them.
struct RevenueVolatilityScoreStrategy : Checklist<RevenueVolatilityScoreConfig> {
  static constexpr std::array criteria = {
      report_criterion<Config, above(figures::revenue, 0.0)>("revenue"),
      report_criterion<Config, above(figures::operating_income, 0.0)>("operating income"),
      report_criterion<Config, above(figures::net_income, 0.0)>("net income"),
  };
};

// `maxSeasonalityIndex` is a revenue floor in millions, not a ceiling on an index.
struct SeasonalityIndexRevenueStrategy
    : MillionsChecklist<SeasonalityIndexRevenueConfig, &SeasonalityIndexRevenueConfig::max_seasonality_index> {
  // CountAndBar::bar here comes from maxSeasonalityIndex. Gross profit and operating income only
  // have to be positive.
  static constexpr std::array criteria = {
      report_criterion<CountAndBar, above(figures::revenue_or_0, &CountAndBar::bar)>("revenue scale"),
      report_criterion<CountAndBar, above(figures::gross_profit, 0.0)>("gross profit"),
      report_criterion<CountAndBar, above(figures::operating_income, 0.0)>("operating income"),
  };
};

// The tone and sentiment thresholds are bars in millions that cash flow and
// income must clear; no transcript is read.
struct ManagementEarningsCallToneStrategy
    : MillionsChecklist<MgmtEarningsCallToneConfig, &MgmtEarningsCallToneConfig::tone_threshold> {
  // Only operating cash flow is held to the bar; the other three need to be positive. With the
  // default count of 3, a report can miss any one of the four.
  static constexpr std::array criteria = {
      report_criterion<CountAndBar, above(figures::revenue, 0.0)>("revenue"),
      report_criterion<CountAndBar, above(figures::net_income, 0.0)>("net income"),
      report_criterion<CountAndBar, above(figures::operating_income, 0.0)>("operating income"),
      report_criterion<CountAndBar, above(figures::operating_cash_flow, &CountAndBar::bar)>(
          "operating cash flow"),
  };
};

struct EarningsCallRevenueStrategy
    : MillionsChecklist<EarningsCallRevenueConfig, &EarningsCallRevenueConfig::revenue_sentiment_threshold> {
  // Net income is held to the bar made from revenueSentimentThreshold, revenue must be positive,
  // and so must the rating figure.
  static constexpr std::array criteria = {
      report_criterion<CountAndBar, above(figures::revenue, 0.0)>("revenue"),
      report_criterion<CountAndBar, above(figures::net_income, &CountAndBar::bar)>("net income"),
      report_criterion<CountAndBar, above(figures::rating, 0.0)>("rating"),
  };
};

}  // namespace velmoric::strategies::fundamentals
