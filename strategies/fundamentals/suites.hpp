// The investing suites: one score per report, the share of the suite's
// parts that the report passes, flagged when it reaches the threshold; and
// the multi-factor suite, a weighted sum of three capped factors.
//
// A part of the quality and value suites is a whole checklist of its own
// (Munger, DuPont, Fisher; Graham, Templeton, Schloss, Miller), declared
// once below and counted as one part; a criterion that belongs to two
// checklists is one declaration that both hold.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/config.hpp"
#include "strategies/fundamentals/criteria.hpp"
#include "strategies/fundamentals/report_figures.hpp"

namespace velmoric::strategies::fundamentals {

struct SuiteConfig {
  std::optional<double> threshold;
  static constexpr auto spec() {
    return config::record<SuiteConfig>("SuiteConfig", "", config::field("threshold", &SuiteConfig::threshold, 0.6));
  }
};

struct MultiFactorSuiteConfig {
  std::optional<double> value_weight;
  std::optional<double> growth_weight;
  std::optional<double> quality_weight;
  std::optional<double> threshold;
  static constexpr auto spec() {
    using R = MultiFactorSuiteConfig;
    return config::record<R>("MultiFactorSuiteConfig", "", config::field("valueWeight", &R::value_weight, 0.4),
                             config::field("growthWeight", &R::growth_weight, 0.3),
                             config::field("qualityWeight", &R::quality_weight, 0.3),
                             config::field("threshold", &R::threshold, 0.6));
  }
};

// S declares its `parts` (criteria under SuiteConfig) and the `score` of a
// count of parts passed; the threshold is inclusive.
template <class S>
struct Suite : ReportScreen<SuiteConfig> {
  static bool pass(const FundamentalPoint& r, const SuiteConfig& c) {
    return S::score(count_met(S::parts, r, c)) >= *c.threshold;
  }
};

namespace suite {

template <auto Test>
constexpr Criterion<FundamentalPoint, SuiteConfig> criterion(std::string_view name) {
  return report_criterion<SuiteConfig, Test>(name);
}

// A checklist passed only when every one of its tests holds.
template <class S>
struct EveryTest {
  static std::uint32_t min_met(const SuiteConfig&) { return S::criteria.size(); }
};

inline constexpr auto revenue = criterion<above(figures::revenue, 0.0)>("revenue");
inline constexpr auto asset_turnover = criterion<above(figures::asset_turnover, 0.7)>("asset turnover");

struct Munger {
  static constexpr std::array criteria = {
      criterion<above(figures::return_on_capital, 0.2)>("return on invested capital"),
      criterion<above(figures::operating_margin, 0.15)>("operating margin"),
      criterion<above(figures::reported_free_cash_flow_margin, 0.1)>("free-cash-flow margin"),
      criterion<below(figures::net_debt_to_ebitda, 3.0)>("net debt to EBITDA"),
      criterion<below(figures::price_to_earnings, 25.0)>("price to earnings"),
      asset_turnover,
      revenue,
      criterion<above(figures::interest_coverage, 10.0)>("interest coverage"),
  };
  static std::uint32_t min_met(const SuiteConfig&) { return 7; }
};

struct DuPont {
  static constexpr std::array criteria = {
      criterion<above(figures::net_margin, 0.05)>("net margin"),
      asset_turnover,
      criterion<below(figures::equity_multiplier, 3.0)>("equity multiplier"),
      criterion<above(figures::return_on_equity, 0.15)>("return on equity"),
  };
  static std::uint32_t min_met(const SuiteConfig&) { return 3; }
};

struct Fisher {
  static constexpr std::array criteria = {
      criterion<above(figures::gross_margin, 0.3)>("gross margin"),
      criterion<above(figures::working_capital_turnover, 4.0)>("working-capital turnover"),
      criterion<above(figures::reported_free_cash_flow_per_share, 0.0)>("free cash flow per share"),
      criterion<above(figures::operating_margin, 0.0)>("positive operating margin"),
      revenue,
      criterion<above(figures::asset_turnover, 0.5)>("asset turnover"),
      criterion<above(figures::return_on_assets, 0.08)>("return on assets"),
      criterion<above(figures::research_intensity, 0.03)>("research intensity"),
  };
  static std::uint32_t min_met(const SuiteConfig&) { return 7; }
};

// Price to book asks for a positive equity, which Graham and Schloss need.
struct Graham : EveryTest<Graham> {
  static constexpr std::array criteria = {
      criterion<below(figures::price_to_earnings, 15.0)>("price to earnings"),
      criterion<below(figures::price_to_book, 1.5)>("price to book"),
      criterion<below(figures::debt_to_equity, 1.1)>("debt to equity"),
      criterion<above(figures::current_ratio, 1.5)>("current ratio"),
  };
};

struct Templeton : EveryTest<Templeton> {
  static constexpr std::array criteria = {
      criterion<below(figures::price_to_earnings, 10.0)>("price to earnings"),
      criterion<below(figures::debt_to_equity, 1.0)>("debt to equity"),
  };
};

struct Schloss : EveryTest<Schloss> {
  static constexpr std::array criteria = {
      criterion<below(figures::price_to_book, 1.2)>("price to book"),
      criterion<below(figures::debt_to_equity, 0.5)>("debt to equity"),
      criterion<above(figures::net_income, 0.0)>("profit"),
  };
};

struct Miller : EveryTest<Miller> {
  static constexpr std::array criteria = {
      criterion<above(figures::return_on_equity, 0.15)>("return on equity"),
      revenue,
      criterion<below(figures::price_to_earnings, 25.0)>("price to earnings"),
  };
};

}  // namespace suite

struct GrowthInvestingSuiteStrategy : Suite<GrowthInvestingSuiteStrategy> {
  static constexpr std::array parts = {
      suite::criterion<all(above(figures::market_cap, 0.0), above(figures::net_income, 0.0))>("profitable company"),
      suite::criterion<all(above(figures::eps, 0.0), above(figures::return_on_equity, 0.0))>(
          "positive earnings and return on equity"),
      suite::criterion<above(figures::retention, 0.8)>("earnings retention"),
      suite::criterion<all(above(figures::revenue, 1000000.0), above(figures::gross_margin, 0.0))>(
          "gross margin at scale"),
      suite::criterion<above(figures::sustainable_growth, 0.1)>("sustainable growth"),
  };
  static double score(std::uint32_t passed) { return static_cast<double>(passed) / 5.0; }
};

struct QualityInvestingSuiteStrategy : Suite<QualityInvestingSuiteStrategy> {
  static constexpr std::array parts = {
      checklist_part<suite::Munger, SuiteConfig>("Munger"),
      checklist_part<suite::DuPont, SuiteConfig>("DuPont"),
      checklist_part<suite::Fisher, SuiteConfig>("Fisher"),
  };
  static double score(std::uint32_t passed) { return static_cast<double>(passed) / 3.0; }
};

struct ValueInvestingSuiteStrategy : Suite<ValueInvestingSuiteStrategy> {
  static constexpr std::array parts = {
      checklist_part<suite::Graham, SuiteConfig>("Graham"),
      checklist_part<suite::Templeton, SuiteConfig>("Templeton"),
      checklist_part<suite::Schloss, SuiteConfig>("Schloss"),
      checklist_part<suite::Miller, SuiteConfig>("Miller"),
  };
  static double score(std::uint32_t passed) { return static_cast<double>(passed) * 0.25; }
};

// Each factor is capped at 1 from above only, and counts 0 where it cannot be
// formed; the weights are taken as given, and the weighted factors are added
// in the order of the table.
struct MultiFactorSuiteStrategy : ReportScreen<MultiFactorSuiteConfig> {
  template <auto Figure>
  static rule::Value figure_of(const FundamentalPointData& d) { return Figure.eval(d); }
  struct Factor {
    std::string_view name;
    rule::Value (*figure)(const FundamentalPointData&);
    std::optional<double> MultiFactorSuiteConfig::* weight;
  };
  static constexpr std::array factors = {
      Factor{"value", &figure_of<figures::earnings_to_market_value>, &Config::value_weight},
      Factor{"growth", &figure_of<figures::operating_margin>, &Config::growth_weight},
      Factor{"quality", &figure_of<figures::return_on_equity>, &Config::quality_weight},
  };
  static bool pass(const Record& r, const Config& c) {
    double score = 0.0;
    for (const Factor& k : factors) {
      const rule::Value v = k.figure(r.data);
      score += (v ? std::min(*v, 1.0) : 0.0) * *(c.*k.weight);
    }
    return score > *c.threshold;
  }
};

}  // namespace velmoric::strategies::fundamentals
