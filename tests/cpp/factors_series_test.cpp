/*
 * Checks exchange flow momentum, odds momentum and the NaN-last stable sort against hand-worked
 * results; expect_points compares each emitted key, time and value in order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "factors/onchain/onchain.hpp"
#include "factors/prediction/prediction.hpp"
#include "factors/utils/groups.hpp"
#include "factor_test_support.hpp"

namespace {

using namespace velmoric;
using factor_test::expect_points;
using factor_test::Want;
using factors::Points;
using records::OnChainDataPoint;
using records::PredictionMarketPoint;

// Milliseconds per day, 24 * 60 * 60 * 1000; the on-chain timestamps are in milliseconds, while
// the window argument is in days.
constexpr double day = 86400000.0;

TEST(FactorLibrary, ExchangeFlowMomentumTakesParsedPointsAndDefaultsToThirtyDays) {
  // Only exchangeNetflow points count, taken in time order, and each is measured against the
  // previous one as (now - before) / |before|: day 1 gives (-50 + 100) / 100 = 0.5, and day 9
  // gives 50 / 50 = 1.
  std::vector<OnChainDataPoint> flows{{41 * day, "exchangeNetflow", 30.0},
                                      {0, "exchangeNetflow", -100.0},
                                      {1 * day, "exchangeNetflow", -50.0},
                                      {2 * day, "activeAddresses", 1.0},
                                      {9 * day, "exchangeNetflow", 0.0},
                                      {10 * day, "exchangeNetflow", 20.0}};
  // day 41 is more than 30 days after day 10; a base of 0 has no change to measure
  expect_points(factors::onchain::exchange_flow_momentum(flows, std::nullopt), {{"", day, 0.5}, {"", 9 * day, 1.0}});
  // A 31-day window admits the 31-day gap from day 10 to day 41: (30 - 20) / 20 = 0.5.
  expect_points(factors::onchain::exchange_flow_momentum(flows, 31.0),
                {{"", day, 0.5}, {"", 9 * day, 1.0}, {"", 41 * day, 0.5}});
  EXPECT_TRUE(factors::onchain::exchange_flow_momentum({}, std::nullopt).empty());
  EXPECT_TRUE(factors::onchain::exchange_flow_momentum({{0, "exchangeNetflow", 1.0}, {1, "other", 2.0}}, 1e9).empty());
}

TEST(FactorLibrary, OddsMomentumTakesParsedQuotesAndDefaultsToOneQuote) {
  // Quotes are grouped by market and set in time order: b at time 2 gives (0.5 - 0.25) / 0.25 = 1,
  // and b at time 4 is skipped because its base is 0.
  std::vector<PredictionMarketPoint> quotes{{2, "b", 0.5, 1}, {3, "a", 0.8, 1}, {1, "b", 0.25, 1},
                                            {1, "a", 0.4, 1}, {3, "b", 0.0, 1}, {4, "b", 0.5, 1}};
  // markets in the order they first appear, each in ascending time
  expect_points(factors::prediction::odds_momentum(quotes, std::nullopt),
                {{"b", 2, 1.0}, {"b", 3, -1.0}, {"a", 3, 1.0}});
  // Two quotes back, b at 3 against b at 1 gives (0 - 0.25) / 0.25 = -1, and market a, having only
  // two quotes, yields nothing.
  expect_points(factors::prediction::odds_momentum(quotes, 2u), {{"b", 3, -1.0}, {"b", 4, 0.0}});
  EXPECT_TRUE(factors::prediction::odds_momentum(quotes, 4294967295u).empty());
  EXPECT_TRUE(factors::prediction::odds_momentum({}, std::nullopt).empty());
}

TEST(FactorLibrary, SortsAreStableWithNanLast) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  struct R {
    double key;
    int id;
  };
  // Equal keys, such as ids 1 and 4 at 2, keep their input order, and so do the NaN ids 0 and 3.
  std::vector<R> rs{{nan, 0}, {2, 1}, {1, 2}, {nan, 3}, {2, 4}, {-1, 5}};
  factors::utils::sort_by_date(rs, [](const R& r) { return r.key; });
  std::vector<int> ids;
  for (const auto& r : rs) ids.push_back(r.id);
  EXPECT_EQ(ids, (std::vector<int>{5, 2, 1, 4, 0, 3}));
}

}  // namespace
