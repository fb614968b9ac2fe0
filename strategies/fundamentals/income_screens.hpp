// The income screens over company reports: REITs on their price to AFFO and
// payouts, dividend payers on payout and yield, dividend growth; and the
// screens on solvency and on the magic formula. A screen without
// `minCriteriaMet` flags a report only when every test holds.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/config.hpp"
#include "strategies/fundamentals/criteria.hpp"
#include "strategies/fundamentals/report_figures.hpp"

namespace velmoric::strategies::fundamentals {

// priceToAffoThreshold (15), minDividendYield (0.06) and maxAffoPayoutRatio (0.95) set the bounds
// of HighYieldReitStrategy. The other three keys have no default.
struct HighYieldReitConfig {
  std::optional<double> price_to_affo_threshold;
  std::optional<double> min_dividend_yield;
  std::optional<double> max_affo_payout_ratio;
  // Accepted and checked; the growth test asks for no shrinking dividend,
  // and a screen has no exit.
  std::optional<double> min_dividend_growth;
  std::optional<std::uint32_t> dividend_growth_years;
  std::optional<double> exit_price_to_affo_threshold;
  // The spec adds no minCriteriaMet key, because the REIT screen always needs all four of its
  // tests.
  static constexpr auto spec() {
    using R = HighYieldReitConfig;
    return config::record<R>("HighYieldReitConfig", "",
                             config::field("priceToAffoThreshold", &R::price_to_affo_threshold, 15.0),
                             config::field("minDividendYield", &R::min_dividend_yield, 0.06),
                             config::field("maxAffoPayoutRatio", &R::max_affo_payout_ratio, 0.95),
                             config::field("minDividendGrowth", &R::min_dividend_growth),
                             config::field("dividendGrowthYears", &R::dividend_growth_years),
                             config::field("exitPriceToAffoThreshold", &R::exit_price_to_affo_threshold));
  }
};

// Has no count key: DividendStrategy requires both of its tests.
struct DividendConfig {
  std::optional<double> payout_ratio_max;
  std::optional<double> min_shareholder_yield;
  static constexpr auto spec() {
    using R = DividendConfig;
    return config::record<R>("DividendConfig", "", config::field("payoutRatioMax", &R::payout_ratio_max, 0.6),
                             config::field("minShareholderYield", &R::min_shareholder_yield, 0.03));
  }
};

// minAvgGrowthRate (0.05) is the bound both growth horizons are tested against in
// DividendGrowthConsistencyStrategy.
struct DividendGrowthConsistencyConfig {
  std::optional<std::uint32_t> min_criteria_met;
  std::optional<double> min_years_consistent;  // accepted and checked: one report holds no run of years
  std::optional<double> min_avg_growth_rate;
  static constexpr auto spec() {
    using R = DividendGrowthConsistencyConfig;
    return config::record<R>("DividendGrowthConsistencyConfig", "",
                             config::field("minCriteriaMet", &R::min_criteria_met, 2u),
                             config::field("minYearsConsistent", &R::min_years_consistent),
                             config::field("minAvgGrowthRate", &R::min_avg_growth_rate, 0.05));
  }
};

// maxDebtToAssets (0.5) is a ceiling and minInterestCoverage (3.0) a floor; SolvencyStrategy needs
// both to hold.
struct SolvencyConfig {
  std::optional<double> max_debt_to_assets;
  std::optional<double> min_interest_coverage;
  static constexpr auto spec() {
    using R = SolvencyConfig;
    return config::record<R>("SolvencyConfig", "", config::field("maxDebtToAssets", &R::max_debt_to_assets, 0.5),
                             config::field("minInterestCoverage", &R::min_interest_coverage, 3.0));
  }
};

// One record of the magic formula under each of its names, which differ in
// the earnings yield they ask for by default.
template <config::RecordName Name, double EarningsYield>
struct GreenblattConfig {
  std::optional<double> earnings_yield_threshold;
  std::optional<double> return_on_capital_threshold;
  static constexpr auto spec() {
    using R = GreenblattConfig;
    // Name.view() gives each instantiation its own record name. EarningsYield supplies the
    // earnings yield default, while the return on capital default of 0.25 is the same for both.
    return config::record<R>(Name.view(), "",
                             config::field("earningsYieldThreshold", &R::earnings_yield_threshold, EarningsYield),
                             config::field("returnOnCapitalThreshold", &R::return_on_capital_threshold, 0.25));
  }
};

using MagicFormulaConfig = GreenblattConfig<"MagicFormulaConfig", 0.1>;
using JoelGreenblattConfig = GreenblattConfig<"JoelGreenblattConfig", 0.06>;

struct HighYieldReitStrategy : ReportScreen<HighYieldReitConfig> {
  // With the defaults, a report passes with a price to AFFO below 15, a yield above 0.06 and a
  // payout below 0.95. The three-year dividend growth only has to be no lower than 0.
  static constexpr std::array criteria = {
      report_criterion<Config, below(figures::price_to_affo, &Config::price_to_affo_threshold)>("price to AFFO"),
      report_criterion<Config, above(figures::dividend_yield, &Config::min_dividend_yield)>("dividend yield"),
      report_criterion<Config, below(figures::payout_ratio_ffo, &Config::max_affo_payout_ratio)>("payout"),
      report_criterion<Config, at_least(figures::dividend_growth_3y, 0.0)>("dividend growth"),
  };
  // criteria.size() is 4, so a report must meet every test.
  static std::uint32_t min_met(const Config&) { return criteria.size(); }
};

struct DividendStrategy : ReportScreen<DividendConfig> {
  // Payout is capped by payoutRatioMax (default 0.6), and shareholder yield must clear
  // minShareholderYield (default 0.03).
  static constexpr std::array criteria = {
      report_criterion<Config, below(figures::dividend_payout, &Config::payout_ratio_max)>("payout"),
      report_criterion<Config, above(figures::shareholder_yield, &Config::min_shareholder_yield)>(
          "shareholder yield"),
  };
  // Equals 2, so both tests must hold.
  static std::uint32_t min_met(const Config&) { return criteria.size(); }
};

// Either horizon of growth meets a growth criterion.
struct DividendGrowthConsistencyStrategy : Checklist<DividendGrowthConsistencyConfig> {
  // Example: five-year growth of -0.01 and three-year growth of 0.07 meet both growth criteria
  // under the default rate of 0.05. A positive dividend per share then gives three of three.
  static constexpr std::array criteria = {
      report_criterion<Config, any(above(figures::dividend_growth_5y, 0.0), above(figures::dividend_growth_3y, 0.0))>(
          "positive growth"),
      report_criterion<Config, any(above(figures::dividend_growth_5y, &Config::min_avg_growth_rate),
                                   above(figures::dividend_growth_3y, &Config::min_avg_growth_rate))>(
          "growth above the rate"),
      report_criterion<Config, above(figures::dividends_per_share, 0.0)>("paying"),
  };
};

struct SolvencyStrategy : ReportScreen<SolvencyConfig> {
  // With the defaults, debt must stay below half of assets and interest coverage must exceed 3.
  static constexpr std::array criteria = {
      report_criterion<Config, below(figures::debt_to_assets, &Config::max_debt_to_assets)>("debt"),
      report_criterion<Config, above(figures::interest_coverage, &Config::min_interest_coverage)>(
          "interest coverage"),
  };
  // Both tests must hold, because min_met returns criteria.size(), which is 2.
  static std::uint32_t min_met(const Config&) { return criteria.size(); }
};

// Instantiated for both Greenblatt records; the two strategies differ only in the defaults their
// configuration carries.
template <class C>
struct MagicFormula : ReportScreen<C> {
  // Both figures must be strictly above their thresholds. For MagicFormulaConfig that means an
  // earnings yield above 0.1 and a return on capital above 0.25.
  static constexpr std::array criteria = {
      report_criterion<C, above(figures::earnings_yield, &C::earnings_yield_threshold)>("earnings yield"),
      report_criterion<C, above(figures::return_on_capital, &C::return_on_capital_threshold)>("return on capital"),
  };
  // Needs both criteria, so the records carry no minCriteriaMet key.
  static std::uint32_t min_met(const C&) { return criteria.size(); }
};

using MagicFormulaStrategy = MagicFormula<MagicFormulaConfig>;
using JoelGreenblattStrategy = MagicFormula<JoelGreenblattConfig>;

}  // namespace velmoric::strategies::fundamentals
