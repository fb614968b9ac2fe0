/*
 * Tests the helpers that split fundamental reports into per-symbol histories, sort them by date
 * and look up the first time at or after a given one. It also tests the growth arithmetic built on
 * these helpers, and how the price, year-over-year and quarter-over-quarter factors behave on
 * empty, unpriced or single-report input. Reports come from report(), bars from bar().
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "factors/expectations/price_target.hpp"
#include "factors/growth/history.hpp"
#include "factors/reit/reit.hpp"
#include "factors/utils/groups.hpp"
#include "factors/utils/growth.hpp"
#include "factors/value/value.hpp"

namespace {

using namespace velmoric;
using factors::FundamentalPoint;
using records::Bar;
using D = records::FundamentalPointData;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The filing date is always one after the report date, so a point carrying a filing date shows up
// as date + 1.
FundamentalPoint report(std::string symbol, double date, std::string period = "Q1") {
  FundamentalPoint r;
  r.symbol = std::move(symbol);
  r.date = date;
  r.filing_date = date + 1;
  r.period = std::move(period);
  return r;
}

Bar bar(double time, double close) { return Bar{time, close, close, close, close, 1.0}; }

// Groups come out in order of each key's first appearance, and members keep input order. They hold
// pointers into rs, so rs must outlive them.
TEST(FactorGroups, GroupsKeepFirstAppearanceAndInputOrder) {
  std::vector<FundamentalPoint> rs{report("B", 1), report("A", 2), report("B", 3), report("C", 4), report("A", 5)};
  auto groups = factors::utils::group_by(rs, &FundamentalPoint::symbol);
  ASSERT_EQ(groups.size(), 3u);
  const std::vector<std::vector<const FundamentalPoint*>> want{{&rs[0], &rs[2]}, {&rs[1], &rs[4]}, {&rs[3]}};
  EXPECT_EQ(groups, want);
  // a group of pointers splits again, by another key
  rs[2].period = "Q2";
  // Because the groups hold pointers, the period change to rs[2] made after the first grouping is
  // seen here. B splits into {rs[0]} (Q1) and {rs[2]} (Q2).
  auto periods = factors::utils::group_by(groups[0], &FundamentalPoint::period);
  EXPECT_EQ(periods, (std::vector<std::vector<const FundamentalPoint*>>{{&rs[0]}, {&rs[2]}}));
}

TEST(FactorGroups, DateSortIsStableWithNaNLast) {
  std::vector<FundamentalPoint> rs{report("A", 3), report("A", kNaN), report("A", 1), report("A", 3),
                                   report("A", -kNaN), report("A", -2)};
  auto groups = factors::utils::histories_by_symbol(rs, &FundamentalPoint::date);
  ASSERT_EQ(groups.size(), 1u);
  // The order is -2, 1, 3, 3, NaN, -NaN. The two dates of 3 keep input order, and NaN of either
  // sign sorts last, still in input order.
  const std::vector<const FundamentalPoint*> want{&rs[5], &rs[2], &rs[0], &rs[3], &rs[1], &rs[4]};
  EXPECT_EQ(groups[0], want);
}

TEST(FactorGroups, FirstAtOrAfterFindsTheEarliestAndFirstOfEqualTimes) {
  struct T {
    double time;
    int id;
  };
  const std::vector<T> sorted{{1, 0}, {3, 1}, {3, 2}, {7, 3}, {kNaN, 4}};
  // Each pair is a probe time and the id found, or -1 for end. 2 finds the first 3; 3 finds id 1,
  // not id 2; 8 and NaN find nothing.
  const std::vector<std::pair<double, int>> cases{{-5, 0}, {1, 0}, {2, 1}, {3, 1}, {3.5, 3}, {7, 3}, {8, -1}, {kNaN, -1}};
  for (const auto& [t, id] : cases) {
    auto at = factors::utils::first_at_or_after(sorted, t, &T::time);
    EXPECT_EQ(at == sorted.end() ? -1 : at->id, id) << t;
  }
  const std::vector<T> none;
  EXPECT_EQ(factors::utils::first_at_or_after(none, 1.0, &T::time), none.end());
}

TEST(FactorGrowth, ChangeAndCompoundRates) {
  using factors::utils::growth::change;
  using factors::utils::growth::compound;
  // The results fit (new - old) / |old|. For example, (-1 - -2) / 2 = 0.5. A base of zero, of
  // either sign, gives no value.
  EXPECT_EQ(change(-2, -1), 0.5);
  EXPECT_EQ(change(-2, -3), -0.5);
  EXPECT_EQ(change(4, 1), -0.75);
  EXPECT_FALSE(change(0, 1));
  EXPECT_FALSE(change(-0.0, 1));
  // The results fit base^exponent - 1: 4^0.5 - 1 = 1 and 0^0.5 - 1 = -1. A negative base with a
  // fractional exponent, or with an even one, gives NaN.
  EXPECT_EQ(compound(4, 0.5), 1.0);
  EXPECT_EQ(compound(0, 0.5), -1.0);
  EXPECT_EQ(compound(-8, 1), -9.0);
  EXPECT_TRUE(std::isnan(compound(-4, 0.5)));
  EXPECT_TRUE(std::isnan(compound(-4, 2)));  // an even power would make a loss look like growth
}

TEST(FactorGrowth, YearOverYearMetricNames) {
  // The two reports are 31557600000 apart and pair into one growth point. Costs give (15 - 10) /
  // 10 = 0.5 and eps gives (3 - 1) / 1 = 2, dated at the later report's filing date.
  std::vector<FundamentalPoint> rs{report("A", 0), report("A", 31557600000.0)};
  rs[0].data.cost_and_expenses = 10, rs[1].data.cost_and_expenses = 15;
  rs[0].data.eps = 1, rs[1].data.eps = 3;
  const auto yoy = [&](const char* metric) { return factors::utils::growth::yoy_growth(rs, metric); };
  ASSERT_EQ(yoy("cost_and_expenses").size(), 1u);
  EXPECT_EQ(yoy("cost_and_expenses")[0].value, 0.5);
  EXPECT_EQ(yoy("costAndExpenses")[0].value, 0.5);
  EXPECT_EQ(yoy("eps")[0].value, 2.0);
  EXPECT_EQ(yoy("eps")[0].date, 31557600001.0);
  // Only the exact snake_case or camelCase field name is matched. A different case, an unknown
  // name or trailing space gives no points.
  for (const char* other : {"EPS", "", "revenue", "cost", "eps "}) EXPECT_TRUE(yoy(other).empty()) << other;
  // the input is only read
  EXPECT_EQ(rs[0].symbol, "A");
  EXPECT_EQ(rs[1].data.eps, 3.0);
}

TEST(FactorPrices, OperationsWithoutBarsOrReportsGiveNoPoints) {
  std::vector<FundamentalPoint> rs{report("A", 5)};
  rs[0].data.eps = 2, rs[0].data.dividends_per_share = 1, rs[0].data.affo_per_share = 1,
  rs[0].data.analyst_target_price = 1;
  EXPECT_TRUE(factors::value::price_to_earnings(rs, {}).empty());
  EXPECT_TRUE(factors::reit::price_to_affo(rs, {}).empty());
  EXPECT_TRUE(factors::expectations::analyst_target_upside({}, {bar(1, 1)}).empty());
  // The report is filed at 6, and the bars are unsorted. The first bar at time 6 closes at 10, so
  // 10 / eps 2 = 5. The bar at 9 is never used.
  auto pe = factors::value::price_to_earnings(rs, {bar(9, 30), bar(6, 10), bar(6, 20)});
  ASSERT_EQ(pe.size(), 1u);
  EXPECT_EQ(pe[0].value, 5.0);
  EXPECT_EQ(pe[0].date, 6.0);
}

TEST(FactorHistory, QuarterOverQuarterOnEmptyAndSingleHistories) {
  EXPECT_TRUE(factors::growth::eps_growth_qo_q({}).empty());
  std::vector<FundamentalPoint> rs{report("A", 1), report("B", 2)};
  rs[0].data.eps = 1, rs[1].data.eps = 2;
  // Each symbol has a single report, so there is no earlier quarter to compare with.
  EXPECT_TRUE(factors::growth::eps_growth_qo_q(rs).empty());
}

}  // namespace
