/*
 * Checks the trailing-stop indicators (parabolic SAR and SuperTrend) and the rolling linear
 * regression. The regression's running window sums are compared with naive_linreg, which refits
 * every window from scratch. The SAR tests trace reversals bar by bar and recover the acceleration
 * factor from consecutive stops. The SuperTrend tests fix its warm-up of zeros and the band it
 * starts on. Error tests fix the order of validation: lengths, then period, then non-finite input.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <random>

#include "indicators/trend/linreg.hpp"
#include "indicators/trend/trailing_stops.hpp"
#include "trend_test_support.hpp"

using namespace trend_test;
namespace tr = velmoric::indicators::trend;

namespace {

using Trend = std::vector<std::int32_t>;

// The second input (index 1) holds one value against the first's two.
const std::string kLowsShorter = "Arrays must have equal length: Array at index 1 has length 1, expected 2";

// The fitted value `offset` bars before the newest bar, from fresh window sums.
Series naive_linreg(In v, std::size_t p, double offset) {
  // Bars before a full window stay NaN, as does any window whose fit is degenerate.
  Series out(v.size(), NaN);
  const double n = static_cast<double>(p);
  // Starting at p - 1 needs p of at least 1; the callers pass 2 or more.
  for (std::size_t i = p - 1; i < v.size(); ++i) {
    double sx = 0, sy = 0, sxy = 0, sxx = 0;
    for (std::size_t k = 0; k < p; ++k) {
      // x counts bars back from the newest (newest x = 0), so the intercept is the fit at the
      // newest bar and a positive offset moves back in time.
      const double x = static_cast<double>(p - 1 - k), y = v[i + 1 - p + k];
      sx += x, sy += y, sxy += x * y, sxx += x * x;
    }
    const double den = n * sxx - sx * sx;
    // A near-zero denominator leaves the bar NaN; with p = 1 it is exactly 0, since n * sxx and sx
    // * sx are both 0.
    if (std::fabs(den) <= 1e-10) continue;
    const double slope = (n * sxy - sx * sy) / den;
    out[i] = (sy - sx * slope) / n + slope * offset;
  }
  return out;
}

}  // namespace

TEST(TrendParabolicSar, StartsShortAndReversesOnPenetration) {
  // A single bar opens short, with the stop on that bar's high.
  const auto one = *tr::parabolic_sar(Series{5}, Series{4}, Series{4.5});
  EXPECT_EQ(one.trends, Trend{-1});
  expect_series(one.psar_result, {5});
  const auto none = *tr::parabolic_sar(Series{}, Series{}, Series{});
  EXPECT_TRUE(none.trends.empty() && none.psar_result.empty());

  // Bar 1 reaches the first high: the stop drops to the first low and the
  // trail turns long; bar 3 falls through the rising stop and reverses onto
  // the extreme point.
  const auto r = *tr::parabolic_sar(Series{10, 11, 12, 11.5}, Series{9, 10, 11, 9}, Series{9.5, 10.5, 11.5, 9.2});
  EXPECT_EQ(r.trends, (Trend{-1, 1, 1, -1}));
  // Bar 2 keeps the stop at 9, so it does not rise above the first low during the first long bars.
  expect_series(r.psar_result, {10, 9, 9, 12});
}

TEST(TrendParabolicSar, AccelerationNeverExceedsItsMaximum) {
  const std::size_t n = 40;
  Series h(n), l(n), c(n);
  for (std::size_t i = 0; i < n; ++i) {
    h[i] = 100.0 + static_cast<double>(i);
    l[i] = h[i] - 0.5;
    c[i] = h[i] - 0.1;
  }
  const auto r = *tr::parabolic_sar(h, l, c);
  // From bar 1 on, a steady rise never reverses.
  for (std::size_t i = 1; i < n; ++i) ASSERT_EQ(r.trends[i], 1) << i;
  // In a steady rise the stop closes af of its gap to the last high each bar.
  double af = 0.0;
  for (std::size_t i = 3; i < n; ++i) {
    const double s = r.psar_result[i - 1];
    // Each stop moves af * (previous high - previous stop), so dividing the step by that gap
    // recovers af.
    af = (r.psar_result[i] - s) / (h[i - 1] - s);
    EXPECT_LE(af, 0.2 + 1e-9) << i;
  }
  // By the last bar, af has climbed to its cap of 0.2.
  EXPECT_NEAR(af, 0.2, 1e-9);

  // The second field 0.1 caps the factor even though the first field, 0.5, is larger.
  const auto slow = *tr::parabolic_sar(h, l, c, tr::PSARConfig{0.5, 0.1});
  const double s = slow.psar_result[10];
  EXPECT_NEAR((slow.psar_result[11] - s) / (h[10] - s), 0.1, 1e-9);
}

TEST(TrendParabolicSar, ChecksLengths) {
  EXPECT_EQ(error_of(tr::parabolic_sar(Series{1, 2}, Series{1}, Series{1, 2})), kLowsShorter);
}

TEST(TrendSuperTrend, WarmsUpWithZerosThenStartsOnTheUpperBand) {
  const auto bars = [](std::size_t n) { return std::array{Series(n, 11.0), Series(n, 9.0), Series(n, 10.0)}; };
  // Thirteen bars are too few for the default period and stay all zeros, with direction 0.
  const auto [h13, l13, c13] = bars(13);
  const auto short_input = *tr::super_trend(h13, l13, c13);
  expect_series(short_input.super_trend, Series(13, 0.0));
  EXPECT_EQ(short_input.direction, Trend(13, 0));

  const auto [h, l, c] = bars(14);
  const auto r = *tr::super_trend(h, l, c);
  Series line(14, 0.0);
  // Midpoint (11 + 9) / 2 = 10, plus a multiplier of 3 times an average true range of 2, gives the
  // upper band 16, which is where the line starts (direction -1).
  line[13] = 10.0 + 3.0 * 2.0;
  expect_series(r.super_trend, line);
  Trend dir(14, 0);
  dir[13] = -1;
  EXPECT_EQ(r.direction, dir);
}

TEST(TrendSuperTrend, CarriesTheFinalBands) {
  // Period 2 and multiplier 1 give a first value at bar 1: midpoint 10 plus a true range of 2
  // makes the upper band 12.
  const auto r = *tr::super_trend(Series{10, 11, 12, 9}, Series{8, 9, 10, 7}, Series{9, 10, 13, 8}, 2, 1.0);
  expect_series(r.super_trend, {0, 12, 12, 9});
  EXPECT_EQ(r.direction, (Trend{0, -1, 1, -1}));
}

TEST(TrendSuperTrend, ChecksLengthsThenPeriod) {
  // Lengths are checked before the period.
  EXPECT_EQ(error_of(tr::super_trend(Series{1, 2}, Series{1}, Series{1, 2}, 0)), kLowsShorter);
  EXPECT_EQ(error_of(tr::super_trend(Series{1}, Series{1}, Series{1}, 0)), kZeroPeriod);
}

TEST(TrendLinreg, OffsetCountsBackFromTheNewestBar) {
  Series line(10);
  for (std::size_t i = 0; i < line.size(); ++i) line[i] = static_cast<double>(i);
  for (std::uint32_t offset : {0u, 2u, 5u}) {
    Series want(10, NaN);
    for (std::size_t i = 2; i < 10; ++i) want[i] = static_cast<double>(i) - offset;
    expect_series(*tr::linreg(line, tr::LinRegConfig{3, offset}), want, 1e-12, "offset " + std::to_string(offset));
  }
  // A period of 1 always has a zero denominator, so every bar stays NaN.
  expect_series(*tr::linreg(line, tr::LinRegConfig{1, {}}), Series(10, NaN));
  // Thirteen bars cannot fill the default window, so even a flat series gives only NaN.
  expect_series(*tr::linreg(Series(13, 1.0)), Series(13, NaN));
}

TEST(TrendLinreg, RunningSumsMatchFreshWindowSums) {
  std::mt19937_64 rng(13);
  Series v = random_walk(rng, 3000, 100.0, 1.0);
  // If the spike lingered in the running sums after leaving the window, later bars would drift
  // from the fresh fits.
  v[500] = 1e7;  // must leave no trace once out of the window
  for (std::size_t p : {2u, 3u, 14u, 400u})
    for (std::uint32_t offset : {0u, 7u}) {
      const Series got = *tr::linreg(v, tr::LinRegConfig{static_cast<std::uint32_t>(p), offset});
      const Series want = naive_linreg(v, p, offset);
      for (std::size_t i = p - 1; i < v.size(); ++i) {
        // Both fits cancel digits of the window's largest value.
        double scale = std::fabs(want[i]);
        for (std::size_t j = i + 1 - p; j <= i; ++j) scale = std::max(scale, std::fabs(v[j]));
        // The tolerance is relative to the largest magnitude the window holds, so the spike's
        // windows are not judged on absolute error.
        ASSERT_NEAR(got[i], want[i], 1e-12 * scale) << "p=" << p << " offset=" << offset << " at " << i;
      }
    }
}

TEST(TrendLinreg, RestartedSumsMatchFreshWindowSumsOnLongSeries) {
  std::mt19937_64 rng(31);
  // Two hundred thousand spiky bars let running-sum error build up, so this checks the restarted
  // sums against fresh fits over long runs.
  const Series v = spiky_walk(rng, 200000);
  for (std::size_t p : {2u, 14u, 250u})
    for (std::int32_t offset : {0, 5, -3}) {
      const Series got = *tr::linreg(v, tr::LinRegConfig{static_cast<std::uint32_t>(p), offset});
      expect_near_fresh(got, naive_linreg(v, p, offset), v, p, 1e-12,
                        "p=" + std::to_string(p) + " offset=" + std::to_string(offset));
    }
}

TEST(TrendLargestPeriod, TrailsAndFitsStayInBounds) {
  constexpr std::uint32_t p = 4294967295u;
  const Series v{1, 2, 3, 4};
  // Even the largest period gives direction 0 on every bar rather than an error or a wrapped
  // window.
  EXPECT_EQ(tr::super_trend(v, v, v, p)->direction, Trend(4, 0));
  constexpr std::int32_t far = std::numeric_limits<std::int32_t>::max();
  // No window fills, so the extreme offset never comes into play.
  expect_series(*tr::linreg(v, tr::LinRegConfig{p, far}), Series(4, NaN));
  // An offset far beyond the window extends the line without wrapping, either way.
  EXPECT_DOUBLE_EQ(tr::linreg(v, tr::LinRegConfig{2, far})->back(), 4.0 - 2147483647.0);
  EXPECT_DOUBLE_EQ(tr::linreg(v, tr::LinRegConfig{2, -far - 1})->back(), 4.0 + 2147483648.0);
}

TEST(TrendLinreg, RefusesZeroPeriodThenNonFiniteInput) {
  // The zero period is reported before the NaN in the input.
  EXPECT_EQ(error_of(tr::linreg(Series{NaN}, tr::LinRegConfig{0, {}})), kZeroPeriod);
  EXPECT_EQ(error_of(tr::linreg(Series{1, NaN})), kNonFinite);
  // The window sums refuse a value that is not finite wherever it falls:
  // in the first window, inside a stretch, in the last bars.
  std::mt19937_64 rng(11);
  std::normal_distribution<double> step(0.0, 1.0);
  Series walk(5000);
  double x = 100.0;
  for (double& w : walk) w = x += step(rng);
  // Every non-finite kind is placed at the first bar, around the first window's edge, in the
  // middle and in the last two bars; each placement must give the same error.
  for (double bad : {NaN, Inf, -Inf})
    for (std::size_t at : {0u, 7u, 13u, 14u, 1000u, 2500u, 4998u, 4999u}) {
      Series w = walk;
      w[at] = bad;
      EXPECT_EQ(error_of(tr::linreg(w)), kNonFinite) << at;
    }
}
