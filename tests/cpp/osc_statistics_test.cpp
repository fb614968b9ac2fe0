/*
 * Checks the shared correlation, cointegration and percent_rank indicators against references that
 * recompute every window from scratch, on random pairs of series with NaN and infinities sprinkled
 * in. Random pairs come from random_pair, where one series follows the other with noise, so both
 * correlation and regression are meaningful. The random tests compare within a small tolerance;
 * the documented cases pin flat windows, too few values, short series, and the errors for period 0
 * and unequal lengths.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "indicators/shared/cointegration.hpp"
#include "indicators/shared/correlation.hpp"
#include "indicators/shared/percent_rank.hpp"
#include "osc_support.hpp"

namespace vi = velmoric::indicators;
namespace vs = velmoric::indicators::shared;
using vi::In;
using vi::Series;
using namespace osc_test;

namespace {

// The definitions one window at a time. Finite windows are summed around
// their mean in extended precision, so that the reference carries no
// cancellation of its own; a window holding an infinity takes the plain sums.
using Wide = long double;

Series reference_correlation(In a, In b, std::size_t p) {
  Series out(a.size(), NaN);
  // The bound p <= a.size() keeps i + 1 - p from running below zero; with a period longer than the
  // series the loop does not run and every value stays NaN.
  for (std::size_t i = p - 1; i < a.size() && p <= a.size(); ++i) {
    std::vector<std::size_t> js;
    bool infinite = false;
    for (std::size_t j = i + 1 - p; j <= i; ++j) {
      // Pairs where either side is NaN are dropped one by one, while infinities are kept and
      // switch to the plain sums.
      if (std::isnan(a[j]) || std::isnan(b[j])) continue;
      js.push_back(j);
      infinite = infinite || std::isinf(a[j]) || std::isinf(b[j]);
    }
    const double k = static_cast<double>(js.size());
    // Fewer than two usable pairs leave the slot NaN.
    if (js.size() < 2) continue;
    double vx = 0, vy = 0, num = 0;
    if (infinite) {
      double sx = 0, sy = 0, sxy = 0, sxx = 0, syy = 0;
      for (std::size_t j : js) sx += a[j], sy += b[j], sxy += a[j] * b[j], sxx += a[j] * a[j], syy += b[j] * b[j];
      // These k-scaled forms equal k squared times the covariance and variances, the same scale as
      // the centered sums below multiplied by k.
      vx = k * sxx - sx * sx, vy = k * syy - sy * sy, num = k * sxy - sx * sy;
    } else {
      Wide mx = 0, my = 0, cxx = 0, cyy = 0, cxy = 0;
      for (std::size_t j : js) mx += a[j], my += b[j];
      mx /= k, my /= k;
      for (std::size_t j : js) cxx += (a[j] - mx) * (a[j] - mx), cyy += (b[j] - my) * (b[j] - my), cxy += (a[j] - mx) * (b[j] - my);
      vx = static_cast<double>(k * cxx), vy = static_cast<double>(k * cyy), num = static_cast<double>(k * cxy);
    }
    // A scaled variance at or below 1e-10 on either side gives 0: the window {5, 5, 5} in the
    // self-correlation case yields 0, while {5, 5, 4} yields 1.
    out[i] = vx <= 1e-10 || vy <= 1e-10 ? 0.0 : num / std::sqrt(vx * vy);
  }
  return out;
}

// Two stages: a regression slope beta of a on b over the last q bars gives the spread a - beta *
// b, then the spread's latest value is turned into a z-score over the last p spreads.
Series reference_cointegration(In a, In b, std::size_t p, std::size_t q) {
  const std::size_t n = a.size();
  Series spread(n, NaN), out(n, NaN);
  // A series shorter than either period gives all NaN.
  if (n < std::max(p, q)) return out;
  for (std::size_t i = q - 1; i < n; ++i) {
    bool nan = false, infinite = false;
    for (std::size_t j = i + 1 - q; j <= i; ++j) {
      nan = nan || std::isnan(a[j]) || std::isnan(b[j]);
      infinite = infinite || std::isinf(a[j]) || std::isinf(b[j]);
    }
    // Unlike the correlation reference, one NaN anywhere in the beta window drops that whole
    // window.
    if (nan) continue;
    double num = 0, den = 0;
    if (infinite) {
      double sab = 0, sbb = 0, sa = 0, sb = 0;
      for (std::size_t j = i + 1 - q; j <= i; ++j) sab += a[j] * b[j], sbb += b[j] * b[j], sa += a[j], sb += b[j];
      // q * sab - sb * sa and q * sbb - sb * sb are q squared times the covariance and the
      // variance of b.
      num = q * sab - sb * sa, den = q * sbb - sb * sb;
    } else {
      Wide ma = 0, mb = 0, cab = 0, cbb = 0;
      for (std::size_t j = i + 1 - q; j <= i; ++j) ma += a[j], mb += b[j];
      ma /= q, mb /= q;
      for (std::size_t j = i + 1 - q; j <= i; ++j) cab += (a[j] - ma) * (b[j] - mb), cbb += (b[j] - mb) * (b[j] - mb);
      num = static_cast<double>(q * cab), den = static_cast<double>(q * cbb);
    }
    // The negated comparison also rejects a NaN denominator; a constant b, or q = 1 where each
    // window is its own mean, gives den 0 and no spread at all, which the documented cases expect
    // as all NaN.
    if (!(std::fabs(den) > 1e-10)) continue;
    const double beta = num / den;
    if (!std::isnan(beta)) spread[i] = a[i] - beta * b[i];
  }
  // The z-score stage skips NaN spreads, needs two of them, and uses the sample variance with
  // w.size() - 1.
  for (std::size_t i = p - 1; i < n; ++i) {
    std::vector<double> w;
    for (std::size_t j = i + 1 - p; j <= i; ++j)
      if (!std::isnan(spread[j])) w.push_back(spread[j]);
    if (w.size() < 2) continue;
    Wide m = 0, v = 0;
    for (double x : w) m += x;
    m /= w.size();
    for (double x : w) v += (x - m) * (x - m);
    v /= w.size() - 1;
    if (v > 0) out[i] = static_cast<double>((spread[i] - m) / std::sqrt(v));
  }
  return out;
}

Series naive_percent_rank(In v, std::size_t p) {
  Series out(v.size(), NaN);
  // The first p slots stay NaN, since each rank compares against the p values before the current
  // one, not including it.
  for (std::size_t i = p; i < v.size(); ++i) {
    if (std::isnan(v[i])) continue;
    double k = 0, c = 0;
    for (std::size_t j = i - p; j < i; ++j) {
      if (std::isnan(v[j])) continue;
      k += 1;
      // Counts earlier values at or below the current one among the non-NaN ones; -0.0 and 0.0
      // compare equal. In the ties case, -0.0 at index 2 against {0, 1} gives 1 of 2, i.e. 50, and
      // 0.0 at index 4 against {-0.0, NaN} gives 1 of 1, i.e. 100.
      if (v[j] <= v[i]) c += 1;
    }
    // A window of only NaN values leaves the slot NaN.
    if (k > 0) out[i] = c / k * 100;
  }
  return out;
}

// Two series of equal length, a and b.
struct Pair {
  Series a, b;
};

// b a random walk at level 0 or 100, a tied to it with noise; a third of
// the pairs sprinkled with NaN, another third with NaN and infinities.
Pair random_pair(std::mt19937_64& rng, int round, std::size_t n, double share) {
  std::normal_distribution<double> noise(0.0, 3.0);
  Pair s{Series(n), random_walk(rng, n, round % 2 ? 100.0 : 0.0, 1.0)};
  // a is 1.5 times b plus normal noise with standard deviation 3 plus 10, so the correlation is
  // strong and the regression slope lies near 1.5.
  for (std::size_t i = 0; i < n; ++i) s.a[i] = 1.5 * s.b[i] + noise(rng) + 10.0;
  if (round % 3 > 0)
    for (Series* v : {&s.a, &s.b}) sprinkle(rng, *v, share, round % 3 == 2);
  return s;
}

}  // namespace

// Twenty-four rounds with lengths from 2 to 301, so a period of 2 always fits.
TEST(OscCorrelation, MatchesTheWindowDefinition) {
  std::mt19937_64 rng(5);
  for (int round = 0; round < 24; ++round) {
    const Pair s = random_pair(rng, round, 2 + rng() % 300, 0.04);
    const std::size_t n = s.a.size();
    // Periods include n itself and a random one, so the whole-series window and odd sizes are
    // covered.
    for (std::size_t p : {std::size_t{2}, std::size_t{14}, 1 + rng() % n, n}) {
      // The indicator takes a 32-bit period, hence the cast.
      auto got = vs::correlation(s.a, s.b, static_cast<std::uint32_t>(p));
      ASSERT_TRUE(got);
      expect_series(*got, reference_correlation(s.a, s.b, p), 1e-12, "n=" + std::to_string(n) + " p=" + std::to_string(p));
    }
  }
}

TEST(OscCorrelation, DocumentedCases) {
  const Series v = {1, 3, 2, 5, 5, 5, 5, 4};
  auto self = vs::correlation(v, v, 3u);
  ASSERT_TRUE(self);
  // Windows of {5, 5, 5} give 0 rather than NaN; the last window {5, 5, 4} is again perfectly
  // self-correlated.
  expect_series(*self, {NaN, NaN, 1, 1, 1, 0, 0, 1}, 1e-15, "self");
  // A flat window at a level whose square sums round still correlates 0.
  Series level(40, 100.1), other(40);
  for (std::size_t i = 0; i < 40; ++i) other[i] = std::sin(static_cast<double>(i));
  // A single outlier at bar 5: windows of 14 ending at bar 19 or later cover only the flat 100.1
  // level.
  level[5] = 90.0;
  auto flat = vs::correlation(level, other, 14u);
  ASSERT_TRUE(flat);
  for (std::size_t i = 19; i < 40; ++i) EXPECT_EQ((*flat)[i], 0.0) << i;
  // One valid pair is too few.
  auto one = vs::correlation(Series{1, NaN, 3}, Series{1, 2, NaN}, 3u);
  ASSERT_TRUE(one);
  expect_series(*one, Series(3, NaN), 0, "one pair");
  auto few = vs::correlation(v, v, 9u);
  ASSERT_TRUE(few);
  // A period longer than the series yields all NaN, not an error.
  expect_series(*few, Series(8, NaN), 0, "n<p");

  // Period 0 is reported ahead of the length mismatch between 8 and 1 values.
  EXPECT_EQ(error_text(vs::correlation(v, Series{1}, 0u)), kPeriodError);
  EXPECT_EQ(error_text(vs::correlation(v, Series{1})),
            "Arrays must have equal length: Array at index 1 has length 1, expected 8");
}

TEST(OscCointegration, MatchesTheWindowDefinition) {
  std::mt19937_64 rng(9);
  for (int round = 0; round < 18; ++round) {
    // The NaN share is small because one NaN voids a whole beta window; lengths start at 1, so
    // some series are shorter than both periods.
    const Pair s = random_pair(rng, round, 1 + rng() % 400, 0.006);
    const std::size_t n = s.a.size();
    // {5, 3} puts the z-score window above the beta window; the random pair covers other orders.
    for (auto [p, q] : std::vector<std::pair<std::size_t, std::size_t>>{{20, 60}, {5, 3}, {1 + rng() % 40, 2 + rng() % 80}}) {
      vs::CointegrationIndicatorConfig c;
      c.period = static_cast<std::uint32_t>(p);
      c.beta_period = static_cast<std::uint32_t>(q);
      auto got = vs::cointegration(s.a, s.b, c);
      ASSERT_TRUE(got);
      expect_series(*got, reference_cointegration(s.a, s.b, p, q), 1e-11,
                    "n=" + std::to_string(n) + " p=" + std::to_string(p) + " q=" + std::to_string(q));
    }
  }
}

TEST(OscCointegration, DocumentedCases) {
  std::mt19937_64 rng(2);
  const Pair s = random_pair(rng, 0, 61, 0.0);
  // std::span views the first 59 values without copying the series; with the default configuration
  // the test expects nothing from 59 bars and, from 61 bars, a value only at the last bar.
  auto r59 = vs::cointegration(std::span(s.a).first(59), std::span(s.b).first(59));
  ASSERT_TRUE(r59);
  expect_series(*r59, Series(59, NaN), 0, "59");
  auto r61 = vs::cointegration(s.a, s.b);
  ASSERT_TRUE(r61);
  for (std::size_t i = 0; i < 61; ++i) EXPECT_EQ(std::isnan((*r61)[i]), i != 60) << i;

  auto flat_b = vs::cointegration(s.a, Series(61, 5.0));
  ASSERT_TRUE(flat_b);
  expect_series(*flat_b, Series(61, NaN), 0, "constant b");
  vs::CointegrationIndicatorConfig one;
  one.period = 3;
  one.beta_period = 1;
  auto q1 = vs::cointegration(s.a, s.b, one);
  ASSERT_TRUE(q1);
  expect_series(*q1, Series(61, NaN), 0, "beta period 1");

  vs::CointegrationIndicatorConfig zero_beta, zero_both;
  zero_beta.beta_period = 0;
  zero_both.period = zero_both.beta_period = 0;
  // With a zero beta period the period error wins over the length mismatch as well.
  EXPECT_EQ(error_text(vs::cointegration(s.a, Series{1}, zero_beta)), kPeriodError);
  EXPECT_EQ(error_text(vs::cointegration(s.a, s.b, zero_both)), kPeriodError);
  EXPECT_EQ(error_text(vs::cointegration(s.a, Series{1, 2})),
            "Arrays must have equal length: Array at index 1 has length 2, expected 61");
}

TEST(OscPercentRank, CountsAmongThePrecedingValues) {
  const auto rank = [](const Series& v, std::uint32_t p) {
    auto r = vs::percent_rank(v, p);
    EXPECT_TRUE(r);
    return r ? *r : Series{};
  };
  expect_series(rank({1, 2, 3, 4}, 2), {NaN, NaN, 100, 100}, 0, "rising");
  expect_series(rank({4, 3, 2, 1}, 2), {NaN, NaN, 0, 0}, 0, "falling");
  // Worked in naive_percent_rank: -0.0 ranks 50, the next 0.0 ranks 100, and a value preceded only
  // by NaN stays NaN.
  expect_series(rank({0.0, 1, -0.0, NaN, 0.0, NaN, NaN, 5}, 2), {NaN, NaN, 50, NaN, 100, NaN, NaN, NaN}, 0, "ties");
  // With n equal to p there is no bar with p earlier values.
  expect_series(rank({1, 2, 3}, 3), Series(3, NaN), 0, "n=p");
  EXPECT_TRUE(rank({}, 14).empty());
  EXPECT_EQ(error_text(vs::percent_rank(Series{1, 2}, 0u)), kPeriodError);

  std::mt19937_64 rng(4);
  for (int round = 0; round < 20; ++round) {
    Series v(1 + rng() % 300);
    // Integers from -6 to 5 make many ties, and exact comparison checks how they count.
    for (double& x : v) x = static_cast<double>(rng() % 12) - 6.0;
    sprinkle(rng, v, round % 2 ? 0.3 : 0.0, true);
    for (std::size_t p : {std::size_t{1}, std::size_t{14}, 1 + rng() % v.size()})
      expect_series(rank(v, static_cast<std::uint32_t>(p)), naive_percent_rank(v, p), 0, "p=" + std::to_string(p));
  }
}
