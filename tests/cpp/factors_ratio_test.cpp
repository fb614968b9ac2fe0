/*
 * Tests the ratio factors and their judged variants, where each point is flagged sound or not by
 * its denominator. It checks which inputs are skipped, which are kept with a flag, and how absent
 * fields count. It also covers row lookup by id, the choice of report or filing date for a point,
 * and unguarded floating-point results. Reports are built by report() with field sets from
 * equity() or set inline.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "factors/quality/quality.hpp"
#include "factors/quality/ratios.hpp"
#include "factors/value/value.hpp"
#include "factor_test_support.hpp"

namespace {

using namespace velmoric;
using factor_test::expect_points;
using factor_test::Want;
using factors::FundamentalPoint;
using factors::Points;
using D = records::FundamentalPointData;

// The report date is always five before the filing date, so points dated by report show filed - 5.
FundamentalPoint report(std::string symbol, double filed, D data) {
  FundamentalPoint r;
  r.symbol = std::move(symbol);
  r.date = filed - 5;
  r.filing_date = filed;
  r.period = "Q1";
  r.data = data;
  return r;
}

D equity(std::optional<double> mc, std::optional<double> ni, std::optional<double> tl, std::optional<double> se) {
  D d;
  d.market_cap = mc;
  d.net_income = ni;
  d.total_liabilities = tl;
  d.shareholders_equity = se;
  return d;
}

// A has positive equity. B has a loss and negative equity. A filed at 3 has zero equity. C has no
// market cap and no liabilities.
std::vector<FundamentalPoint> equity_reports() {
  return {report("A", 1, equity(100, 10, 50, 50)), report("B", 2, equity(100, -10, 50, -20)),
          report("A", 3, equity(100, 10, 50, 0)), report("C", 4, equity(std::nullopt, 5, std::nullopt, 25))};
}

TEST(FactorLibrary, EquityRatiosSkipZeroEquityAndKeepNegativeEquity) {
  // ROE gives 10/50 = 0.2, -10/-20 = 0.5 and 5/25 = 0.2, skipping the zero equity. Debt to equity
  // gives 50/50 = 1 and 50/-20 = -2.5, with no point for C, which lacks liabilities.
  expect_points(factors::quality::return_on_equity(equity_reports()), {{"A", 1, 0.2}, {"B", 2, 0.5}, {"C", 4, 0.2}});
  expect_points(factors::quality::debt_to_equity(equity_reports()), {{"A", 1, 1.0}, {"B", 2, -2.5}});
  // price to book wants positive equity
  expect_points(factors::value::price_to_book(equity_reports()), {{"A", 1, 2.0}});
}

struct WantJudged {
  std::string symbol;
  double date, value;  // NaN: the point has no value
  bool sound;
};

// A NaN expectation is checked with isnan, since NaN never compares equal to itself.
void expect_judged(const factors::JudgedPoints& got, const std::vector<WantJudged>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].point.symbol, want[i].symbol) << i;
    EXPECT_EQ(got[i].point.date, want[i].date) << i;
    if (std::isnan(want[i].value)) EXPECT_TRUE(std::isnan(got[i].point.value)) << i;
    else EXPECT_DOUBLE_EQ(got[i].point.value, want[i].value) << i;
    EXPECT_EQ(got[i].sound, want[i].sound) << i;
  }
}

constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

TEST(FactorLibrary, JudgedEquityRatiosMarkAnEquityOfZeroOrBelow) {
  // The factor's own points, each flagged, and the zero-equity report the factor skips.
  expect_judged(factors::quality::return_on_equity_judged(equity_reports()),
                {{"A", 1, 0.2, true}, {"B", 2, 0.5, false}, {"A", 3, kNoValue, false}, {"C", 4, 0.2, true}});
  // B keeps its negative-equity value but is flagged unsound. The zero-equity A report appears
  // with a NaN value, also unsound.
  expect_judged(factors::quality::debt_to_equity_judged(equity_reports()),
                {{"A", 1, 1.0, true}, {"B", 2, -2.5, false}, {"A", 3, kNoValue, false}});
  // Without a numerator the base is never reached: no point.
  EXPECT_TRUE(factors::quality::return_on_equity_judged({report("D", 5, equity(1, std::nullopt, 1, -5))}).empty());
}

TEST(FactorLibrary, JudgedPriceToEarningsMarksAnEpsOfZeroOrBelow) {
  const auto with_eps = [](std::string symbol, double filed, std::optional<double> eps) {
    D d;
    d.eps = eps;
    return report(std::move(symbol), filed, d);
  };
  const std::vector<records::Bar> bars = {{0, 10, 10, 10, 10, 1}, {5, 20, 20, 20, 20, 1}};
  const std::vector<FundamentalPoint> reports = {
      with_eps("A", 0, 2.0),          with_eps("B", 1, -1.0), with_eps("C", 2, 0.0), with_eps("D", 3, std::nullopt),
      with_eps("E", 4, std::nan("")), with_eps("F", 9, -1.0),  // filed after every bar: never priced
  };
  // A filed at 0 takes the bar at 0: 10 / 2 = 5. B and C have eps of zero or below, so they come
  // out unsound with no value. An absent eps (D) or a NaN eps (E) gives no point, and only the
  // sound A survives in the plain ratio.
  expect_judged(factors::value::price_to_earnings_judged(reports, bars),
                {{"A", 0, 5.0, true}, {"B", 1, kNoValue, false}, {"C", 2, kNoValue, false}});
  expect_points(factors::value::price_to_earnings(reports, bars), {{"A", 0, 5.0}});
}

TEST(FactorLibrary, PriceToFreeCashFlowCountsAnAbsentCapexAsZero) {
  D a, b, c;
  a.market_cap = 100, a.operating_cash_flow = 30, a.capital_expenditure = 10;
  b.market_cap = 100, b.operating_cash_flow = 40;
  c.market_cap = 100, c.operating_cash_flow = 10, c.capital_expenditure = 10;
  // Free cash flow is operating cash flow minus capex. X gives 100/(30 - 10) = 5 and Y gives
  // 100/40 = 2.5. Z nets to zero and gives no point.
  expect_points(factors::value::price_to_free_cash_flow({report("X", 7, a), report("Y", 8, b), report("Z", 9, c)}),
                {{"X", 7, 5.0}, {"Y", 8, 2.5}});
}

TEST(FactorLibrary, EmptyInputGivesNoPoints) {
  EXPECT_TRUE(factors::value::price_to_book({}).empty());
  EXPECT_TRUE(factors::quality::return_on_equity({}).empty());
}

TEST(FactorLibrary, RowsAreFoundById) {
  using factors::quality::ratios;
  // row_index is usable as a template argument, so it is evaluated at compile time. An unknown id
  // returns the tuple's size, one past the last row.
  EXPECT_EQ(std::get<factors::row_index(ratios, "working_capital")>(ratios).id, "working_capital");
  EXPECT_EQ(factors::row_index(ratios, "no_such_factor"), std::tuple_size_v<std::remove_cvref_t<decltype(ratios)>>);
}

TEST(FactorLibrary, ARowChoosesTheDateItsPointsCarry) {
  using namespace factors::rule;
  constexpr auto by_report = factors::ratio("r", fig(&D::market_cap), factors::DateSource::Report);
  constexpr auto by_filing = factors::ratio("f", fig(&D::market_cap));
  // With Report, points carry report dates (1 - 5 = -4, and so on). The default uses filing dates.
  // C has no market cap and gives no point.
  expect_points(by_report.run(equity_reports()), {{"A", -4, 100}, {"B", -3, 100}, {"A", -2, 100}});
  expect_points(by_filing.run(equity_reports()), {{"A", 1, 100}, {"B", 2, 100}, {"A", 3, 100}});
}

TEST(FactorLibrary, UnguardedArithmeticGivesTheIeeeResult) {
  // quality of earnings leaves out a component whose quotient is not finite
  D d;
  d.net_income = 10, d.operating_cash_flow = 5, d.total_assets = 0;
  // With zero total assets, the asset-based quotient is not finite and is left out. What remains
  // is 5/10 = 0.5.
  EXPECT_DOUBLE_EQ(*factors::quality::quality_of_earnings(d), 0.5);
  D big;
  big.market_cap = 1e308, big.shareholders_equity = 1e-10;
  auto p = factors::value::price_to_book({report("B", 1, big)});
  ASSERT_EQ(p.size(), 1u);
  // 1e308 / 1e-10 overflows to infinity, and the point is still kept.
  EXPECT_TRUE(std::isinf(p[0].value));
}

}  // namespace
