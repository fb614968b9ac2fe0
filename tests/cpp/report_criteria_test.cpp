/*
 * Checks the fundamentals report criteria. Each criterion is built at compile time from a figure,
 * a comparison and a bound, and met(point, context) evaluates it. The bound is either a number or
 * a pointer to a member of the context struct. Figures read a FundamentalPointData and yield no
 * value when an input or its base is missing or unusable, and such a figure fails its comparison.
 * Checklist parts wrap a whole checklist type and pass when count_met reaches its min_met.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "core/records.hpp"
#include "strategies/fundamentals/criteria.hpp"
#include "strategies/fundamentals/report_figures.hpp"
#include "strategies/fundamentals/suites.hpp"

namespace {

namespace f = velmoric::strategies::fundamentals;
namespace figures = f::figures;
using velmoric::records::FundamentalPoint;
using D = velmoric::records::FundamentalPointData;

struct Bounds {
  double floor;
  std::optional<double> given;
};

// Only revenue and net income are set, so criteria on any other figure, such as eps, fail on these
// points.
FundamentalPoint with(std::optional<double> revenue, std::optional<double> income) {
  FundamentalPoint p;
  p.data.revenue = revenue;
  p.data.net_income = income;
  return p;
}

TEST(ReportCriteria, CompareFiguresWithNumbersAndContextBounds) {
  constexpr auto strict = f::report_criterion<Bounds, f::above(figures::revenue, &Bounds::floor)>("revenue");
  constexpr auto given = f::report_criterion<Bounds, f::below(figures::revenue, &Bounds::given)>("revenue");
  constexpr auto inclusive = f::report_criterion<Bounds, f::at_least(figures::revenue_or_0, 0.0)>("revenue");
  // The table implies net_margin is income over revenue: 0.5 / 2.5 = 0.2 passes, while 0.3 / 3.0 =
  // 0.1 is not strictly above 0.1.
  constexpr auto both = f::report_criterion<Bounds, f::all(f::above(figures::revenue, 0.0),
                                                           f::above(figures::net_margin, 0.1))>("margin");
  constexpr auto either = f::report_criterion<Bounds, f::any(f::above(figures::revenue, 5.0),
                                                             f::above(figures::net_income, 5.0))>("size");
  const Bounds b{2.0, 3.0};
  struct Case {
    std::optional<double> revenue, income;
    bool strict, given, inclusive, both, either;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // With floor 2.0 and given 3.0, revenue 2.0 fails strict and 3.0 fails given, because both
  // comparisons are strict. A missing revenue passes only inclusive, which reads it as 0, and
  // either, whose income branch clears 5. A NaN revenue fails every criterion.
  for (const Case& c : {Case{2.0, std::nullopt, false, true, true, false, false},
                        Case{2.5, 0.5, true, true, true, true, false}, Case{3.0, 0.3, true, false, true, false, false},
                        Case{std::nullopt, 6.0, false, false, true, false, true},
                        Case{-1.0, -0.5, false, true, false, false, false},
                        Case{nan, 1.0, false, false, false, false, false}}) {
    const FundamentalPoint r = with(c.revenue, c.income);
    // A missing revenue prints as -99 so the failing case can be told apart.
    EXPECT_EQ(strict.met(r, b), c.strict) << c.revenue.value_or(-99);
    EXPECT_EQ(given.met(r, b), c.given) << c.revenue.value_or(-99);
    EXPECT_EQ(inclusive.met(r, b), c.inclusive) << c.revenue.value_or(-99);
    EXPECT_EQ(both.met(r, b), c.both) << c.revenue.value_or(-99);
    EXPECT_EQ(either.met(r, b), c.either) << c.revenue.value_or(-99);
  }
}

TEST(ReportCriteria, FactorFiguresAreTheFactorsOwn) {
  D d;
  d.eps = 2.0;
  d.market_cap = 1000.0;
  d.shares_outstanding = 100.0;
  const auto& row = std::get<velmoric::factors::row_index(velmoric::factors::value::ratios, "earnings_yield")>(
      velmoric::factors::value::ratios);
  // earnings_yield is the same expression as the factor table row that row_index finds at compile
  // time. With eps 2 and a per-share price of 1000 / 100 = 10 it gives 0.2, and zero shares leave
  // it without a value.
  EXPECT_EQ(figures::earnings_yield.eval(d), row.value.eval(d));
  EXPECT_EQ(figures::earnings_yield.eval(d), 0.2);
  d.shares_outstanding = 0.0;
  EXPECT_EQ(figures::earnings_yield.eval(d), std::nullopt);
}

TEST(ReportCriteria, ReturnsNeedAPositiveBase) {
  D d;
  d.net_income = -10.0;
  d.shareholders_equity = -100.0;
  d.total_liabilities = 50.0;
  d.market_cap = 500.0;
  EXPECT_EQ(figures::return_on_equity.eval(d), std::nullopt);
  EXPECT_EQ(figures::debt_to_equity.eval(d), std::nullopt);
  EXPECT_EQ(figures::price_to_earnings.eval(d), std::nullopt);
  EXPECT_EQ(figures::sustainable_growth.eval(d), std::nullopt);
  // the payout base may be anything but zero
  d.dividends_paid = 5.0;
  // 1 - 5 / -10 = 1.5, so a negative income base still yields a retention figure.
  EXPECT_EQ(figures::retention.eval(d), 1.5);
  d.net_income = 0.0;
  // A zero income base gives 1.0 rather than no value.
  EXPECT_EQ(figures::retention.eval(d), 1.0);
}

// A checklist counted as one part of a composite rule.
struct TwoOfThree {
  static constexpr std::array criteria = {
      f::report_criterion<f::SuiteConfig, f::above(figures::revenue, 0.0)>("revenue"),
      f::report_criterion<f::SuiteConfig, f::above(figures::net_income, 0.0)>("income"),
      f::report_criterion<f::SuiteConfig, f::above(figures::eps, 0.0)>("eps"),
  };
  // The threshold ignores the configuration, so the 0.6 in SuiteConfig below plays no part.
  static std::uint32_t min_met(const f::SuiteConfig&) { return 2; }
};

TEST(ReportCriteria, ChecklistPartsCountWholeChecklists) {
  constexpr auto part = f::checklist_part<TwoOfThree, f::SuiteConfig>("two of three");
  const f::SuiteConfig c{0.6};
  // with(1.0, 1.0) meets revenue and income, 2 of 3. with(1.0, 0.0) meets only revenue, since 0 is
  // not above 0, and empty points meet none.
  EXPECT_TRUE(part.met(with(1.0, 1.0), c));
  EXPECT_FALSE(part.met(with(1.0, 0.0), c));
  EXPECT_FALSE(part.met(with(std::nullopt, std::nullopt), c));
  // count_met reports the raw count, which the part compares with min_met.
  EXPECT_EQ(f::count_met(TwoOfThree::criteria, with(1.0, 0.0), c), 1u);
}

}  // namespace
