/*
 * Tests the volatility indicators: bands and channels, true range and ATR, dispersion measures,
 * the projection oscillator with its rolling regression, and the Revin ribbons. Small hand-worked
 * inputs pin exact values and the order in which errors are reported. Long random walks from
 * osc_support check sliding-window results against fresh per-window references, often summed in
 * long double. Seeded mt19937_64 generators make each walk the same on every run, and short
 * helpers wrap series comparison and error-text checks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "osc_support.hpp"
#include "indicators/volatility/bands.hpp"
#include "indicators/volatility/dispersion.hpp"
#include "indicators/volatility/projection_oscillator.hpp"
#include "indicators/volatility/revin_ribbons.hpp"

namespace vv = velmoric::indicators::volatility;
using osc_test::error_text;
using osc_test::Inf;
using osc_test::NaN;
using velmoric::indicators::Series;

namespace {

// The exact message expected wherever an input holds NaN or an infinity.
const std::string kNonFinite = "Input contains a non-finite value (NaN or Infinity)";
// The message of the three-array functions that reject empty input.
const std::string kEmptyPrices = "Highs, lows, and closings arrays cannot be empty";

void expect(const Series& got, const Series& want, double tol, const std::string& what = "") {
  osc_test::expect_series(got, want, tol, what);
}

// error_text gives a failure's message; the Keltner and ATR checks below expect "ok" where a call
// succeeds.
void expect_error(const auto& result, const std::string& message) { EXPECT_EQ(error_text(result), message); }

// A fixed seed gives the same walk on every run, so failures can be reproduced.
Series walk(std::size_t n, double level, double step, unsigned seed) {
  std::mt19937_64 rng(seed);
  return osc_test::random_walk(rng, n, level, step);
}

// Extended-precision deviations of a window's values from its mean, taken
// from differences to its first value (exact for nearby prices), so that the
// reference keeps more digits than the code under test.
std::vector<long double> deviations(const Series& v, std::size_t first, std::size_t p) {
  std::vector<long double> d;
  long double mean = 0;
  // Taking each value minus the window's first value before summing keeps a level such as 1e5 from
  // swamping moves of 0.01; removing the mean afterwards leaves the true deviations.
  for (std::size_t j = first; j < first + p; ++j) mean += d.emplace_back(v[j] - v[first]);
  // Callers pass windows of at least one value, so the division is never by zero.
  mean /= p;
  for (auto& x : d) x -= mean;
  return d;
}

}  // namespace

// ---- bands and channels -----------------------------------------------------

TEST(BandsEnvelopes, ThreeArrayFunctionsReportLengthsThenEmptinessThenPeriod) {
  // The lengths 10, 9 and 12 let each mismatch name the offending index and length.
  const Series ten(10, 1.0), nine(9, 1.0), twelve(12, 1.0), none;
  using Check = std::function<std::string(const Series&, const Series&, const Series&, std::uint32_t)>;
  // Each function is wrapped to one signature, so the same checks run over all six.
  const std::vector<std::pair<std::string, Check>> fns = {
      {"acceleration", [&](auto& h, auto& l, auto& c, auto p) { return error_text(vv::acceleration_bands(h, l, c, p)); }},
      {"keltner", [&](auto& h, auto& l, auto& c, auto p) { return error_text(vv::keltner_channel(h, l, c, p)); }},
      {"chandelier", [&](auto& h, auto& l, auto& c, auto p) { return error_text(vv::chandelier_exit(h, l, c, p)); }},
      {"projection", [&](auto& h, auto& l, auto& c, auto p) { return error_text(vv::projection_oscillator(h, l, c, p)); }},
      {"atr", [&](auto& h, auto& l, auto& c, auto p) { return error_text(vv::atr(h, l, c, vv::ATRConfig{p})); }},
      {"revin", [&](auto& h, auto& l, auto& c, auto p) {
         return error_text(vv::revin_ribbons(h, l, c, vv::RevinRibbonsConfig{p, {}, {}, {}, {}}));
       }},
  };
  for (const auto& [name, fn] : fns) {
    // Period 0 is passed here, yet the length message wins, so lengths are checked before the
    // period.
    EXPECT_EQ(fn(ten, nine, ten, 0), "Arrays must have equal length: Array at index 1 has length 9, expected 10") << name;
    EXPECT_EQ(fn(ten, ten, twelve, 0), "Arrays must have equal length: Array at index 2 has length 12, expected 10")
        << name;
    // Only with equal lengths does the period error show.
    EXPECT_EQ(fn(ten, ten, ten, 0), "Period must be greater than 0, got 0") << name;
  }
  // For these three, emptiness is reported ahead of period 0.
  EXPECT_EQ(error_text(vv::acceleration_bands(none, none, none, 0)), kEmptyPrices);
  EXPECT_EQ(error_text(vv::chandelier_exit(none, none, none, 0)), kEmptyPrices);
  EXPECT_EQ(error_text(vv::projection_oscillator(none, none, none, 0)), kEmptyPrices);
  // Keltner and ATR succeed on empty input, unlike the three above.
  EXPECT_EQ(error_text(vv::keltner_channel(none, none, none, 5)), "ok");
  EXPECT_EQ(error_text(vv::atr(none, none, none)), "ok");
}

TEST(BandsBollinger, ChecksPeriodBeforeValuesAndBuildsPopulationBands) {
  // The period error is reported although the data holds a NaN, so the period is checked before
  // the values.
  expect_error(vv::bollinger_bands(Series{1.0, NaN}, vv::BBConfig{0u, {}}), "Period must be greater than 0, got 0");
  expect_error(vv::bollinger_bands(Series{1.0, Inf}), kNonFinite);

  // Empty input succeeds with three empty bands.
  auto empty = vv::bollinger_bands(Series{});
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->upper.empty() && empty->middle.empty() && empty->lower.empty());
  // 19 bars are fewer than the default window needs, so the upper band is all NaN.
  auto short_input = vv::bollinger_bands(Series(19, 5.0));
  ASSERT_TRUE(short_input);
  expect(short_input->upper, Series(19, NaN), 0);

  const Series v{1, 2, 3, 5};
  auto bb = vv::bollinger_bands(v, vv::BBConfig{3u, 1.5});
  ASSERT_TRUE(bb);
  // These are population deviations: {1, 2, 3} has mean 2 and variance 2/3; {2, 3, 5} has mean
  // 10/3 and variance (16/9 + 1/9 + 25/9) / 3 = 14/9.
  const double sd1 = std::sqrt(2.0 / 3.0), sd2 = std::sqrt(14.0 / 9.0);
  expect(bb->middle, {NaN, NaN, 2, 10.0 / 3}, 1e-15);
  expect(bb->upper, {NaN, NaN, 2 + 1.5 * sd1, 10.0 / 3 + 1.5 * sd2}, 1e-15);
  expect(bb->lower, {NaN, NaN, 2 - 1.5 * sd1, 10.0 / 3 - 1.5 * sd2}, 1e-15);

  // With period 1 each window holds one value and has zero deviation, so both bands equal the
  // input exactly.
  auto unit = vv::bollinger_bands(v, vv::BBConfig{1u, {}});
  ASSERT_TRUE(unit);
  expect(unit->upper, v, 0);
  expect(unit->lower, v, 0);
}

TEST(BandsBollinger, SlidingSumsMatchFreshWindowsOnLongSeries) {
  std::mt19937_64 rng(37);
  // 200000 bars give sliding sums plenty of room to drift from fresh ones.
  Series v = osc_test::spiky_walk(rng, 200000);
  for (std::size_t i = 150000; i < 150300; ++i) v[i] = 123456.5;  // flat after moving
  for (std::size_t p : {2u, 20u, 300u}) {
    const auto bb = vv::bollinger_bands(v, vv::BBConfig{static_cast<std::uint32_t>(p), 1.0});
    ASSERT_TRUE(bb);
    Series mean(v.size(), NaN), sd(v.size(), NaN), got_sd(v.size(), NaN);
    // The reference rebuilds each window from scratch, with a two-pass mean and deviation.
    for (std::size_t i = p - 1; i < v.size(); ++i) {
      double s = 0.0, q = 0.0;
      for (std::size_t j = i + 1 - p; j <= i; ++j) s += v[j];
      mean[i] = s / static_cast<double>(p);
      for (std::size_t j = i + 1 - p; j <= i; ++j) q += (v[j] - mean[i]) * (v[j] - mean[i]);
      sd[i] = std::sqrt(q / static_cast<double>(p));
      // With a multiplier of 1.0, half the band span is one deviation.
      got_sd[i] = (bb->upper[i] - bb->lower[i]) / 2.0;
    }
    const std::string what = "p=" + std::to_string(p);
    osc_test::expect_near_fresh(bb->middle, mean, v, p, 1e-12, what);
    osc_test::expect_near_fresh(got_sd, sd, v, p, 1e-12, what);
    // Once a window lies wholly in the flat stretch, its deviation must be exactly 0, so the bands
    // must meet exactly rather than nearly.
    for (std::size_t i = 150000 + p; i < 150300; ++i) ASSERT_EQ(bb->upper[i], bb->lower[i]) << what << " at " << i;
  }
}

TEST(BandsWidth, ValidatesBandsAndStartsTheAverageAtTheFirstWidth) {
  // An empty upper band is reported before the mismatch in lengths.
  expect_error(vv::bollinger_bands_width(vv::BBResult{{}, {1}, {1}}), "Bollinger bands result cannot be empty");
  expect_error(vv::bollinger_bands_width(vv::BBResult{{1, 2}, {1}, {1, 2}}),
               "Bollinger bands arrays must have the same length");
  expect_error(vv::bollinger_bands_width(vv::BBResult{{1}, {1}, {1}}, 0u), "Period must be greater than 0, got 0");

  // Bands with a warm-up, as a bands function (or Python, with None for the
  // gaps) hands them back.
  const vv::BBResult bands{{NaN, NaN, 12, 14, 9, 13}, {NaN, NaN, 10, 0, 8, 10}, {NaN, NaN, 8, 6, 7, NaN}};
  auto w = vv::bollinger_bands_width(bands, 2u);
  ASSERT_TRUE(w);
  // Width is (upper - lower) / middle: bar 2 gives 4/10 = 0.4 and bar 4 gives 2/8 = 0.25; a zero
  // middle gives 0 rather than infinity, and a NaN band gives NaN.
  expect(w->width, {NaN, NaN, 0.4, 0.0, 0.25, NaN}, 1e-15);
  // The period-2 EMA (alpha 2/3) starts one bar after the first width, at the mean of the first
  // two widths, (0.4 + 0) / 2 = 0.2, then moves to 0.2/3 + 0.25 x 2/3.
  expect(w->width_ema, {NaN, NaN, NaN, 0.2, 0.2 / 3 + 0.25 * 2 / 3, NaN}, 1e-15);
}

TEST(BandsAcceleration, WidensByRelativeRangeAndAveragesEachBand) {
  const Series h{10, 5, 12}, l{8, -5, 9}, c{9, 0, 11};
  // Each raw upper band is high x (1 + factor x (high - low) / (high + low)), so bar 0 gives 10 x
  // (1 + 2 x 2/18).
  auto ab = vv::acceleration_bands(h, l, c, 1u, 2.0);
  ASSERT_TRUE(ab);
  // The middle bar sums to 0, so its raw bands are its own high and low.
  expect(ab->upper, {10 * (1 + 2 * (2.0 / 18)), 5, 12 * (1 + 2 * (3.0 / 21))}, 1e-15);
  expect(ab->lower, {8 * (1 - 2 * (2.0 / 18)), -5, 9 * (1 - 2 * (3.0 / 21))}, 1e-15);
  expect(ab->middle, c, 0);
  auto avg = vv::acceleration_bands(h, l, c, 2u, 2.0);
  ASSERT_TRUE(avg);
  // Period 2 averages the closes: (9 + 0) / 2 = 4.5 and (0 + 11) / 2 = 5.5, with NaN before the
  // window fills.
  expect(avg->middle, {NaN, 4.5, 5.5}, 1e-15);
}

TEST(BandsKeltner, EmaMiddleWithTwoAtrsAndWarmUp) {
  const Series h{11, 12, 13, 12, 14}, l{9, 10, 11, 10, 12}, c{10, 11, 12, 11, 13};
  auto kc = vv::keltner_channel(h, l, c, 3u);
  ASSERT_TRUE(kc);
  auto atr = vv::atr(h, l, c, vv::ATRConfig{3u});
  ASSERT_TRUE(atr);
  // ATR already has a value at bar 0, so the channel's NaN at bars 0 and 1 comes from its middle
  // line.
  EXPECT_FALSE(std::isnan(atr->atr_line[0]));
  for (std::size_t i = 0; i < 2; ++i)
    EXPECT_TRUE(std::isnan(kc->upper[i]) && std::isnan(kc->middle[i]) && std::isnan(kc->lower[i])) << i;
  // The first middle equals the mean of the first three closes, (10 + 11 + 12) / 3 = 11.
  EXPECT_DOUBLE_EQ(kc->middle[2], 11.0);
  for (std::size_t i = 2; i < 5; ++i) {
    EXPECT_DOUBLE_EQ(kc->upper[i] - kc->middle[i], 2 * atr->atr_line[i]) << i;
    EXPECT_DOUBLE_EQ(kc->middle[i] - kc->lower[i], 2 * atr->atr_line[i]) << i;
  }
}

TEST(BandsDonchian, ExpandingExtremesWithoutWarmUp) {
  // An empty array, then period 0, then a non-finite value are reported in that order.
  expect_error(vv::donchian_channel(Series{}, 0u), "Closings array cannot be empty");
  expect_error(vv::donchian_channel(Series{1, NaN}, 0u), "Period must be greater than 0, got 0");
  expect_error(vv::donchian_channel(Series{1, NaN}), kNonFinite);
  const Series v{3, 1, 4, 1, 5, 9, 2, 6};
  auto dc = vv::donchian_channel(v, 3u);
  ASSERT_TRUE(dc);
  // There is no warm-up, because early bars use the values seen so far: bar 1 spans {3, 1}, giving
  // upper 3, lower 1 and middle 2.
  expect(dc->upper, {3, 3, 4, 4, 5, 9, 9, 9}, 0);
  expect(dc->lower, {3, 1, 1, 1, 1, 1, 2, 2}, 0);
  expect(dc->middle, {3, 2, 2.5, 2.5, 3, 5, 5.5, 5.5}, 0);
  auto one = vv::donchian_channel(v, 1u);
  ASSERT_TRUE(one);
  expect(one->upper, v, 0);
  expect(one->middle, v, 0);
  expect(one->lower, v, 0);
}

TEST(BandsChandelier, ThreeAtrsFromExtremesThatSkipNaN) {
  auto one = vv::chandelier_exit(Series{12}, Series{10}, Series{11});
  ASSERT_TRUE(one);
  // A single bar's ATR is its range, 2, and the multiplier of 3 puts the exits 6 below the high
  // and 6 above the low.
  expect(one->long_, {12 - 3 * 2.0}, 0);
  expect(one->short_, {10 + 3 * 2.0}, 0);

  const Series h{12, NaN, 11, 10}, l{10, 9, 8, 9}, c{11, 10, 9, 9.5};
  auto ce = vv::chandelier_exit(h, l, c, 2u);
  ASSERT_TRUE(ce);
  auto atr = vv::atr(h, l, c, vv::ATRConfig{2u});
  ASSERT_TRUE(atr);
  // The two-bar highest high passes over the NaN at bar 1, which keeps 12 from bar 0.
  const Series hh{12, 12, 11, 11}, ll{10, 9, 8, 8};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_DOUBLE_EQ(ce->long_[i], hh[i] - 3 * atr->atr_line[i]) << i;
    EXPECT_DOUBLE_EQ(ce->short_[i], ll[i] + 3 * atr->atr_line[i]) << i;
  }
}

// ---- range and dispersion ---------------------------------------------------

TEST(BandsRange, AtrAndValidatingTrueRange) {
  auto one = vv::atr(Series{5}, Series{2}, Series{4});
  ASSERT_TRUE(one);
  expect(one->tr_line, {3}, 0);
  expect(one->atr_line, {3}, 0);
  // atr accepts a NaN high, while true_range below rejects a NaN close.
  auto nan_flows = vv::atr(Series{5, NaN}, Series{2, 1}, Series{4, 3});
  ASSERT_TRUE(nan_flows);

  expect_error(vv::true_range(Series{5, 6}, Series{2, 3}, Series{4, NaN}), kNonFinite);
  auto tr = vv::true_range(Series{5, 6, 4}, Series{2, 5, 3}, Series{4, 5.5, 3.5});
  ASSERT_TRUE(tr);
  // Bar 1 gives max(6 - 5, |6 - 4|, |5 - 4|) = 2, and bar 2 gives max(1, |4 - 5.5|, |3 - 5.5|) =
  // 2.5.
  expect(*tr, {3, 2, 2.5}, 0);
}

// The check rides in the range pass: a non-finite value anywhere in any of
// the three inputs (the last close included, which no range reads) fails,
// at even and odd positions alike, and finite inputs give the reference.
TEST(BandsTrueRange, CheckCoversEveryPositionAndValuesMatchReference) {
  for (std::size_t n : {1u, 2u, 5u, 8u}) {
    const Series c = walk(n, 100, 1, 3);
    Series h = c, l = c;
    for (std::size_t i = 0; i < n; ++i) {
      // Offsets varying with i % 3 and i % 2 keep each high above and each low below its close.
      h[i] += 0.5 + 0.1 * static_cast<double>(i % 3);
      l[i] -= 0.4 + 0.2 * static_cast<double>(i % 2);
    }
    auto got = vv::true_range(h, l, c);
    ASSERT_TRUE(got);
    ASSERT_EQ(got->size(), n);
    EXPECT_EQ((*got)[0], h[0] - l[0]);
    for (std::size_t i = 1; i < n; ++i)
      EXPECT_EQ((*got)[i], std::max({h[i] - l[i], std::fabs(h[i] - c[i - 1]), std::fabs(l[i] - c[i - 1])})) << i;
    for (double bad : {NaN, Inf, -Inf})
      for (int which = 0; which < 3; ++which)
        for (std::size_t at = 0; at < n; ++at) {
          // A fresh copy in each case, so exactly one value is bad at a time.
          Series x[3] = {h, l, c};
          x[which][at] = bad;
          expect_error(vv::true_range(x[0], x[1], x[2]), kNonFinite);
        }
  }
}

TEST(BandsAnnualizedVolatility, NaNWhereUndefined) {
  expect(vv::annualized_volatility(Series{}), {}, 0);
  // One price gives no return, and one return has no sample deviation, so both are NaN.
  expect(vv::annualized_volatility(Series{100}), {NaN}, 0);
  // The two equal 10% returns have zero deviation.
  expect(vv::annualized_volatility(Series{100, 110, 121}), {NaN, NaN, 0}, 1e-15);
  // A zero price makes every later value NaN.
  expect(vv::annualized_volatility(Series{100, 110, 121, 0, 120, 130}), {NaN, NaN, 0, NaN, NaN, NaN}, 0);
  // Period 0 is accepted, and scaling by its square root turns every defined value into 0.
  expect(vv::annualized_volatility(Series{100, 90, 120, 80}, 0u), {NaN, NaN, 0, 0}, 0);

  // The expanding sample deviation of the log returns, against a two-pass
  // reference at every position.
  const Series prices = walk(400, 100, 1, 7);
  const Series got = vv::annualized_volatility(prices, 12u);
  for (std::size_t i = 2; i < prices.size(); ++i) {
    std::vector<long double> r;
    for (std::size_t j = 0; j < i; ++j) r.push_back(std::log(static_cast<long double>(prices[j + 1]) / prices[j]));
    long double mean = 0, ss = 0;
    for (auto x : r) mean += x;
    mean /= i;
    for (auto x : r) ss += (x - mean) * (x - mean);
    // The tolerance is relative, scaled by the value itself.
    EXPECT_NEAR(got[i], static_cast<double>(std::sqrt(ss / (i - 1)) * std::sqrt(12.0L)), 1e-13 * got[i]) << i;
  }
}

TEST(BandsDispersion, MeanAbsoluteDeviationMatchesRescanOnAnyLevel) {
  expect_error(vv::dev(Series{1}, vv::MeanAbsoluteDeviationConfig{0u}), "Period must be greater than 0, got 0");
  // Empty input gives an empty result.
  EXPECT_EQ(vv::dev(Series{}).value().size(), 0u);
  // Thirteen bars are fewer than the default window needs, so every value is NaN.
  expect(vv::dev(Series(13, 2.0)).value(), Series(13, NaN), 0);
  // Bar 2 spans {1, 2, 6}: mean 3 and deviations 2 + 1 + 3, giving 6/3 = 2. Bar 3 spans {2, 6, 2}:
  // mean 10/3 and deviations 4/3 + 8/3 + 4/3 = 16/3, giving 16/9.
  expect(vv::dev(Series{1, 2, 6, 2}, vv::MeanAbsoluteDeviationConfig{3u}).value(), {NaN, NaN, 2, 16.0 / 9}, 1e-15);

  // Prices far from zero with small moves, ties, a NaN and an infinity: each
  // window against an extended-precision rescan.
  Series v = walk(3000, 1e5, 0.01, 3);
  // A flat run of equal values checks ties.
  for (std::size_t i = 200; i < 260; ++i) v[i] = v[199];
  v[0] = NaN;
  v[1000] = NaN;
  v[2000] = Inf;
  for (std::size_t p : {1u, 2u, 7u, 50u, 333u}) {
    const Series got = vv::dev(v, vv::MeanAbsoluteDeviationConfig{static_cast<std::uint32_t>(p)}).value();
    for (std::size_t i = p - 1; i < v.size(); ++i) {
      const std::size_t first = i + 1 - p;
      // Any non-finite value in the window must give NaN.
      const bool clean = std::all_of(v.begin() + first, v.begin() + i + 1, [](double x) { return std::isfinite(x); });
      if (!clean) {
        EXPECT_TRUE(std::isnan(got[i])) << p << " " << i;
        continue;
      }
      long double s = 0;
      for (long double d : deviations(v, first, p)) s += std::fabs(d);
      const double want = static_cast<double>(s / p);
      // The small absolute term covers windows whose deviation is 0.
      EXPECT_NEAR(got[i], want, 1e-12 * want + 1e-15) << "p=" << p << " at " << i;
    }
  }
}

TEST(BandsDispersion, VarianceAndDeviationStayStableFarFromZero) {
  expect_error(vv::variance(Series{1}, vv::VarianceConfig{0u}), "Period must be greater than 0, got 0");
  expect_error(vv::variance(Series{1, NaN}), kNonFinite);
  expect_error(vv::moving_standard_deviation(Series{1, Inf}), kNonFinite);
  // The window {1, 2, 3, 4} has mean 2.5 and population variance 1.25, and the next window has the
  // same spread.
  expect(vv::moving_standard_deviation(Series{1, 2, 3, 4, 5}).value(), {NaN, NaN, NaN, std::sqrt(1.25), std::sqrt(1.25)},
              1e-15);

  // A mean of squares would cancel these windows away entirely.
  const Series v = walk(2000, 1e5, 0.01, 11);
  // Each reference window is rebuilt through deviations, which subtracts the first value before
  // squaring.
  const Series var = vv::variance(v, vv::VarianceConfig{20u}).value();
  for (std::size_t i = 19; i < v.size(); ++i) {
    long double ss = 0;
    for (long double d : deviations(v, i - 19, 20)) ss += d * d;
    const double want = static_cast<double>(ss / 20);
    EXPECT_NEAR(var[i], want, 1e-8 * want) << i;
  }
  // A constant 100000.1 must give exactly 0 once the window fills, never a small leftover of
  // either sign.
  const Series flat = vv::variance(Series(30, 100000.1)).value();
  for (double x : flat) EXPECT_TRUE(std::isnan(x) || x == 0.0);
}

TEST(BandsDispersion, ZScoreChecksCountFirstAndZeroFills) {
  // 19 values against the 20 needed report the shortfall.
  expect_error(vv::z_score(Series(19, 1.0)), "Not enough data points. Need at least 20, got 19");
  expect_error(vv::z_score(Series{}, vv::ZScoreIndicatorConfig{0u}), "Period must be greater than 0, got 0");
  expect_error(vv::z_score(Series{1, NaN}, vv::ZScoreIndicatorConfig{2u}), kNonFinite);
  Series v(20, 4.0);
  v[19] = 6.0;
  const Series z = vv::z_score(v).value();
  // Bars before the first full window are filled with 0 rather than NaN.
  for (std::size_t i = 0; i < 19; ++i) EXPECT_EQ(z[i], 0.0) << i;
  // One value 2 above nineteen: mean 4.1, deviation sqrt(0.19).
  EXPECT_NEAR(z[19], 1.9 / std::sqrt(0.19), 1e-12);
  // A constant series has zero deviation, and its z-score is 0 there rather than NaN.
  expect(vv::z_score(Series(5, 3.0), vv::ZScoreIndicatorConfig{2u}).value(), Series(5, 0.0), 0);
}

// ---- projection oscillator and ribbons --------------------------------------

namespace {

// Straight from the definition: regression over the window with local bar
// numbers in extended precision, every bar of the window projected to the
// current one with the current slope, NaN skipped.
Series reference_po(const Series& h, const Series& l, const Series& c, std::size_t p) {
  const std::size_t n = h.size();
  auto slope = [&](const Series& y, std::size_t first, std::size_t i) -> long double {
    const std::size_t m = i - first + 1;
    // A one-bar window has no slope; 0 leaves that bar's projection equal to its own value.
    if (m < 2) return 0;
    long double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (std::size_t j = first; j <= i; ++j) {
      // One non-finite value makes the slope NaN for the whole window.
      if (!std::isfinite(y[j])) return NaN;
      const long double x = j - first;
      sx += x, sy += y[j], sxx += x * x, sxy += x * y[j];
    }
    // This is the least-squares slope, with x counted from the start of the window.
    return (m * sxy - sx * sy) / (m * sxx - sx * sx);
  };
  Series po(n, 0.0);
  for (std::size_t i = 0; i < n; ++i) {
    // Windows at the start are shorter than p.
    const std::size_t first = i + 1 > p ? i + 1 - p : 0;
    const double sh = static_cast<double>(slope(h, first, i)), sl = static_cast<double>(slope(l, first, i));
    double up = -Inf, down = Inf;
    for (std::size_t j = first; j <= i; ++j) {
      // Each earlier bar is carried forward to bar i by slope x its distance in bars.
      const double a = h[j] + sh * static_cast<double>(i - j), b = l[j] + sl * static_cast<double>(i - j);
      if (!std::isnan(a)) up = std::max(up, a);
      if (!std::isnan(b)) down = std::min(down, b);
    }
    // A band narrower than 1e-10 leaves 0; otherwise the value is the close's place within the
    // band, as a percentage.
    if (std::fabs(up - down) > 1e-10) po[i] = (c[i] - down) * 100 / (up - down);
  }
  return po;
}

}  // namespace

TEST(BandsProjection, SingleBarSmoothingAndChecks) {
  auto one = vv::projection_oscillator(Series{12}, Series{8}, Series{11});
  ASSERT_TRUE(one);
  // One bar gives (11 - 8) x 100 / (12 - 8) = 75.
  expect(one->po_result, {75}, 1e-15);
  expect(one->spo_result, {NaN}, 0);
  auto flat = vv::projection_oscillator(Series{5}, Series{5}, Series{5});
  ASSERT_TRUE(flat);
  // A zero-width band gives 0.
  expect(flat->po_result, {0}, 0);
  expect_error(vv::projection_oscillator(Series{1}, Series{1}, Series{1}, 3u, 0u), "Period must be greater than 0, got 0");

  // The lows sit 2 below the highs, and the closes equal the highs.
  const Series h = walk(50, 100, 1, 5), l = [&] { Series s = h; for (double& x : s) x -= 2; return s; }();
  auto smooth1 = vv::projection_oscillator(h, l, h, 5u, 1u);
  ASSERT_TRUE(smooth1);
  // Smoothing over 1 bar copies the raw oscillator exactly.
  expect(smooth1->spo_result, smooth1->po_result, 0);
}

TEST(BandsProjection, MatchesTheDefinitionAndIgnoresEarlierBars) {
  // Random bars with a trend, a NaN high and a NaN low.
  const std::size_t n = 600;
  Series mid = walk(n, 1e4, 3, 21), h(n), l(n), c(n);
  std::mt19937_64 rng(4);
  std::uniform_real_distribution<double> u(0, 1);
  for (std::size_t i = 0; i < n; ++i) {
    mid[i] += 0.5 * static_cast<double>(i);
    h[i] = mid[i] + 5 * u(rng);
    l[i] = mid[i] - 5 * u(rng);
    c[i] = l[i] + (h[i] - l[i]) * u(rng);
  }
  h[300] = NaN;
  l[450] = NaN;
  // The largest u32 period is wider than the data, so each of its windows covers every bar so far.
  for (std::size_t p : {1u, 2u, 3u, 14u, 97u, 599u, 4294967295u}) {
    auto got = vv::projection_oscillator(h, l, c, static_cast<std::uint32_t>(p), 3u);
    ASSERT_TRUE(got);
    expect(got->po_result, reference_po(h, l, c, p), 1e-11, "p=" + std::to_string(p));
  }

  // The same bars preceded by others: the same values once the window lies
  // within the common bars.
  Series hi, lo, cl;
  for (int i = 0; i < 40; ++i) {
    hi.push_back(100 + (i * 7) % 11 + i / 3);
    lo.push_back(hi.back() - 1 - i % 4);
    cl.push_back(lo.back() + i % 2);
  }
  const std::size_t skip = 13, p = 6;
  // From bar p - 1 of the shortened series on, each of its windows holds only bars the full series
  // shares, 13 places later.
  auto full = vv::projection_oscillator(hi, lo, cl, p, 1u);
  auto tail = vv::projection_oscillator(Series(hi.begin() + skip, hi.end()), Series(lo.begin() + skip, lo.end()),
                                        Series(cl.begin() + skip, cl.end()), p, 1u);
  ASSERT_TRUE(full && tail);
  for (std::size_t i = p - 1; i < tail->po_result.size(); ++i)
    EXPECT_NEAR(tail->po_result[i], full->po_result[i + skip], 1e-10) << i;
}

TEST(BandsProjection, RollingRegressionFitsEachWindow) {
  const std::vector<std::size_t> xs{0, 1, 2, 3, 4};
  const Series ys{1, 3, 5, 4, NaN};
  // Period 1 gives (0, 0) everywhere, even at the NaN bar.
  for (const auto& [slope, intercept] : vv::rolling_regression(1, xs, ys)) EXPECT_TRUE(slope == 0 && intercept == 0);
  const auto lines = vv::rolling_regression(3, xs, ys);
  // Bar 1 fits {1, 3}: slope 2, intercept 1. Bar 3 fits x 1..3 against y 3, 5, 4: slope 0.5 and
  // intercept 4 - 0.5 x 2 = 3.
  const std::vector<std::pair<double, double>> want{{0, 0}, {2, 1}, {2, 1}, {0.5, 3}};
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(lines[i].first, want[i].first, 1e-12) << i;
    EXPECT_NEAR(lines[i].second, want[i].second, 1e-12) << i;
  }
  // A NaN in the window makes both slope and intercept NaN.
  EXPECT_TRUE(std::isnan(lines[4].first) && std::isnan(lines[4].second));
  const auto same_x = vv::rolling_regression(3, std::vector<std::size_t>{2, 2, 2}, Series{1, NaN, 3});
  // Identical x values give (0, 0) even though the window holds a NaN.
  EXPECT_TRUE(same_x[2].first == 0 && same_x[2].second == 0);
}

// Windows that slide over many bars keep the slope of a fresh fit: a long
// walk at a high price level, with a NaN that empties and refills the sums.
TEST(BandsProjection, SlidingLinesStayFreshFits) {
  const std::size_t n = 50000;
  Series ys = walk(n, 1e6, 2, 8);
  ys[20000] = NaN;
  std::vector<std::size_t> xs(n);
  // Offset x values check that the intercept is expressed in the given x units.
  for (std::size_t i = 0; i < n; ++i) xs[i] = i + 7;
  for (std::size_t p : {2u, 5u, 14u, 32u}) {
    const auto lines = vv::rolling_regression(p, xs, ys);
    for (std::size_t i = p; i < n; i += 997) {
      // Windows holding the NaN are skipped here and checked as NaN below.
      if (i >= 20000 && i < 20000 + p) continue;
      long double sx = 0, sy = 0, sxx = 0, sxy = 0;
      for (std::size_t j = i + 1 - p; j <= i; ++j) {
        sx += xs[j];
        sy += ys[j];
      }
      const long double mx = sx / p, my = sy / p;
      for (std::size_t j = i + 1 - p; j <= i; ++j) {
        sxx += (xs[j] - mx) * (xs[j] - mx);
        sxy += (xs[j] - mx) * (ys[j] - my);
      }
      const double slope = static_cast<double>(sxy / sxx);
      EXPECT_NEAR(lines[i].first, slope, 1e-9 * (1 + std::fabs(slope))) << "p=" << p << " i=" << i;
      // The intercept gets an absolute tolerance, because near a level of 1e6 its rounding is far
      // larger than the slope's.
      EXPECT_NEAR(lines[i].second, static_cast<double>(my - mx * (sxy / sxx)), 1e-6) << "p=" << p << " i=" << i;
    }
    // The last window still holding the NaN must be NaN, so the NaN is not dropped a bar early.
    EXPECT_TRUE(std::isnan(lines[20000 + p - 1].first)) << p;
  }
}

TEST(BandsRevin, ChecksInOrderAndSpacesTheBands) {
  const Series h{11, 12, 13}, l{9, 10, 11}, c{10, 11, 12};
  using C = vv::RevinRibbonsConfig;
  // A NaN close is reported even with period 0, so here the values are checked before the periods.
  expect_error(vv::revin_ribbons(h, l, Series{10, NaN, 12}, C{0u, {}, {}, {}, {}}), kNonFinite);
  expect_error(vv::revin_ribbons(h, l, c, C{2u, 0u, {}, {}, {}}), "Period must be greater than 0, got 0");
  expect_error(vv::revin_ribbons(h, l, c, C{{}, {}, {}, 0.0, {}}), "RevinRibbons multipliers must be > 0");
  // When a multiplier is both non-finite and another is negative, finiteness is reported first.
  expect_error(vv::revin_ribbons(h, l, c, C{{}, {}, NaN, -1.0, {}}), "RevinRibbons multipliers must be finite");

  const Series mid = walk(60, 50, 1, 9);
  Series hi = mid, lo = mid;
  for (std::size_t i = 0; i < mid.size(); ++i) hi[i] += 1 + i % 3, lo[i] -= 1 + i % 2;
  auto r = vv::revin_ribbons(hi, lo, mid);
  ASSERT_TRUE(r);
  auto atr = vv::atr(hi, lo, mid, vv::ATRConfig{14u});
  // The first 19 bars are NaN, before the first midline.
  for (std::size_t i = 0; i < 19; ++i) EXPECT_TRUE(std::isnan(r->midline[i]) && std::isnan(r->mid_lower[i])) << i;
  for (std::size_t i = 19; i < mid.size(); ++i) {
    const double a = atr->atr_line[i];
    // With the default multipliers each gap is a fixed multiple of the 14-bar ATR: 0.75 beside the
    // midline, 1.5 down to s1, 2.5 up to r2, and 7 from s3 to r3.
    EXPECT_NEAR(r->mid_upper[i] - r->midline[i], 0.75 * a, 1e-12) << i;
    EXPECT_NEAR(r->midline[i] - r->mid_lower[i], 0.75 * a, 1e-12) << i;
    EXPECT_NEAR(r->r3[i] - r->s3[i], 7 * a, 1e-12) << i;
    EXPECT_NEAR(r->r2[i] - r->midline[i], 2.5 * a, 1e-12) << i;
    EXPECT_NEAR(r->midline[i] - r->s1[i], 1.5 * a, 1e-12) << i;
  }
}
