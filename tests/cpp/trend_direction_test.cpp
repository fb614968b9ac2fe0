/*
 * Checks the trend-direction indicators against small hand-traced series, against edge cases of
 * period, length and NaN, and against their error text. Each call returns an expected-style
 * result: tests dereference it and compare whole series with expect_series, or read its message
 * through error_of. Several tests fix the order of validation: empty input first, then lengths,
 * then a zero period, then too little data. The largest 32-bit period is used to show that window
 * sizes and data counts do not wrap.
 */
#include <gtest/gtest.h>

#include <random>

#include "indicators/trend/direction.hpp"
#include "indicators/trend/typical_price.hpp"
#include "trend_test_support.hpp"

using namespace trend_test;
namespace tr = velmoric::indicators::trend;

namespace {

// The length error for the third input (index 2) being 12 long against 10; adx, cci and vortex
// share it.
const std::string kClosesLonger = "Arrays must have equal length: Array at index 2 has length 12, expected 10";

}  // namespace

TEST(TrendAbsolutePriceOscillator, FastMinusSlowEma) {
  // On a straight line each EMA lags by (period - 1) / 2 once seeded: EMA(2) sits 0.5 below the
  // price and EMA(3) sits 1 below, so their difference is 0.5 from bar 2, where the slow EMA first
  // has 3 values.
  expect_series(*tr::absolute_price_oscillator(Series{1, 2, 3, 4, 5}, 2, 3), {NaN, NaN, 0.5, 0.5, 0.5});
  // With default periods, 29 bars are still too few for any value, so every bar stays NaN.
  expect_series(*tr::absolute_price_oscillator(Series(29, 1.0)), Series(29, NaN));
  EXPECT_EQ(error_of(tr::absolute_price_oscillator(Series{1}, 0, 3)), kZeroPeriod);
  EXPECT_EQ(error_of(tr::absolute_price_oscillator(Series{1}, 2, 0)), kZeroPeriod);
}

TEST(TrendAdx, ChecksLengthsPeriodThenEnoughData) {
  const Series ten(10, 1.0), twelve(12, 1.0);
  // Lengths are checked before the zero period, so the mismatch is reported even with period 0.
  EXPECT_EQ(error_of(tr::adx(ten, ten, twelve, 0)), kClosesLonger);
  EXPECT_EQ(error_of(tr::adx(ten, ten, ten, 0)), kZeroPeriod);
  // The bar requirement is period + 1 (the largest-period test below shows 4294967295 needing
  // 4294967296), so the default needs 15 and 14 bars fail.
  EXPECT_EQ(error_of(tr::adx(Series(14, 1.0), Series(14, 1.0), Series(14, 1.0))),
            "Not enough data points. Need at least 15, got 14");
  EXPECT_EQ(error_of(tr::adx(Series{}, Series{}, Series{})), "Not enough data points. Need at least 15, got 0");
  // Exactly enough bars gives an output as long as the input.
  EXPECT_EQ(tr::adx(Series(15, 1.0), Series(15, 1.0), Series(15, 1.0))->adx.size(), 15u);
}

TEST(TrendAdx, DirectionalMovementOverTrueRange) {
  // Period 1 leaves the smoothing out, so each bar shows its own movement.
  const Series highs{10, 12, 11}, lows{8, 9, 7};
  for (double first_close : {9.0, NaN}) {  // a NaN term of the true range is passed over
    // Bar 1: up move 12 - 10 = 2, down move 8 - 9 < 0, true range max(3, 3, 0) = 3, so +DI = 200 /
    // 3. Bar 2: down move 9 - 7 = 2, true range max(4, 0, 4) = 4, so -DI = 50. With one side zero,
    // DX and the period-1 ADX are 100.
    const auto r = *tr::adx(highs, lows, Series{first_close, 11, 8}, 1);
    expect_series(r.plus_di, {0, 200.0 / 3.0, 0}, 1e-14);
    expect_series(r.minus_di, {0, 0, 50}, 1e-14);
    expect_series(r.adx, {0, 100, 100}, 1e-14);
  }
  const Series flat(20, 5.0);
  // A range of zero gives 0 for +DI and ADX rather than NaN from 0 / 0.
  const auto r = *tr::adx(flat, flat, flat);
  expect_series(r.plus_di, Series(20, 0.0));
  expect_series(r.adx, Series(20, 0.0));
}

TEST(TrendSince, CountsBarsWithoutChange) {
  expect_series(tr::since(Series{5, 5, 5, 6, 6}), {0, 1, 2, 0, 1});
  // NaN never equals the value before it, so each NaN bar restarts the count at 0.
  expect_series(tr::since(Series{1, 1, 2, 2, 2, NaN, NaN}), {0, 1, 0, 1, 2, 0, 0});
  EXPECT_TRUE(tr::since(Series{}).empty());
}

TEST(TrendAroon, BarsSinceTheExtremeOfTheLastPeriodPlusOneBars) {
  // The window holds the last period + 1 bars. Bar 3 sees highs 3, 4, 2; the high 4 is 1 bar old,
  // so up = 100 * (2 - 1) / 2 = 50. Its lows 3, 2, 0 put the low on bar 3 itself, so down = 100.
  const auto r = *tr::aroon(Series{5, 3, 4, 2, 1}, Series{1, 3, 2, 0, 4}, 2);
  expect_series(r.up, {100, 50, 0, 50, 0});
  expect_series(r.down, {100, 50, 0, 100, 50});

  Series rising(40), flat(40, 7.0);
  for (std::size_t i = 0; i < rising.size(); ++i) rising[i] = static_cast<double>(i);
  // Passing the rising series as both highs and lows keeps the high on the newest bar but leaves
  // the low on bar 0 until it drops out of the window.
  const auto trend = *tr::aroon(rising, rising);
  expect_series(trend.up, Series(40, 100.0));
  Series falling_since_start(40, 0.0);
  // The down line falls by 100 / period per bar, here 4, and reaches 0 at bar 25, after which the
  // oldest bar of each window is its lowest.
  for (std::size_t i = 0; i < 25; ++i) falling_since_start[i] = 100.0 - 4.0 * static_cast<double>(i);
  expect_series(trend.down, falling_since_start, 1e-12);
  // Of equal extremes the latest counts, so a flat series stays at 100.
  expect_series(tr::aroon(flat, flat)->up, Series(40, 100.0));
}

TEST(TrendAroon, PassesOverNaNAndStaysWithinBounds) {
  // Bar 0 has no finite high, so it is NaN. Bars 1 to 3 age the single 4 to 50 and then 0. At bar
  // 4 the window holds only NaN highs and gives NaN again.
  expect_series(tr::aroon(Series{NaN, 4, NaN, NaN, NaN}, Series(5, 1.0), 2)->up, {NaN, 100, 50, 0, NaN});

  std::mt19937_64 rng(5);
  const Series h = random_walk(rng, 2000, 100.0, 1.0), l = random_walk(rng, 2000, 100.0, 1.0);
  // The largest period makes the window span period + 1 bars without overflow, and the values must
  // still stay within 0 to 100.
  for (std::uint32_t p : {1u, 3u, 25u, 4294967295u}) {
    const auto r = *tr::aroon(h, l, p);
    for (const Series* s : {&r.up, &r.down})
      for (double v : *s) ASSERT_TRUE(v >= 0.0 && v <= 100.0) << p << ": " << v;
  }
}

TEST(TrendAroon, ChecksLengthsThenPeriod) {
  // The index names the second input, which is shorter than the first.
  EXPECT_EQ(error_of(tr::aroon(Series(10, 1.0), Series(9, 1.0), 0)),
            "Arrays must have equal length: Array at index 1 has length 9, expected 10");
  EXPECT_EQ(error_of(tr::aroon(Series{1}, Series{1}, 0)), kZeroPeriod);
}

TEST(TrendBalanceOfPower, BodyOverRange) {
  // Bar 0: (2 - 1) / (3 - 0) = 1 / 3. Bar 1 has a zero range and gives 0 instead of NaN.
  expect_series(*tr::balance_of_power(Series{1, 5, 2}, Series{3, 5, 1}, Series{0, 5, 3}, Series{2, 5, 1}),
                {1.0 / 3.0, 0.0, 0.5});
  EXPECT_EQ(error_of(tr::balance_of_power(Series{1}, Series{1}, Series{1}, Series{})),
            "Arrays must have equal length: Array at index 3 has length 0, expected 1");
}

TEST(TrendCci, DeviationFromEachWindowsMean) {
  const Series v{1, 2, 3, 4};
  // Typical price equals v here. Window 1, 2, 3 has mean 2 and mean deviation 2 / 3, so (3 - 2) /
  // (0.015 * 2 / 3) = 100.
  expect_series(*tr::cci(v, v, v, 3), {NaN, NaN, 100, 100}, 1e-12);
  const Series flat(6, 2.5);
  // Zero mean deviation gives 0, not a division by zero.
  expect_series(*tr::cci(flat, flat, flat, 3), {NaN, NaN, 0, 0, 0, 0});
  const Series gap{1, NaN, 3, 4, 5, 6};
  // The NaN at bar 1 spoils every window that holds it (bars 1 to 3); bar 4's window 3, 4, 5 is
  // clean again.
  expect_series(*tr::cci(gap, gap, gap, 3), {NaN, NaN, NaN, NaN, 100, 100}, 1e-12);
  EXPECT_EQ(error_of(tr::cci(Series(10, 1.0), Series(10, 1.0), Series(12, 1.0), 0)), kClosesLonger);
  EXPECT_EQ(error_of(tr::cci(v, v, v, 0)), kZeroPeriod);
}

TEST(TrendTypicalPrice, ChecksLengthsThenFiniteness) {
  // (3 + 1 + 2) / 3 = 2 and (6 + 3 + 0) / 3 = 3.
  expect_series(*tr::typical_price(Series{3, 6}, Series{1, 3}, Series{2, 0}), {2, 3});
  // unchecked skips validation and sizes its output by the first input, so the longer second and
  // third inputs add nothing.
  expect_series(tr::typical_price::unchecked(Series{3}, Series{1, 9}, Series{2, 9}), {2});
  // The NaN sits in the third input, but the length mismatch is reported first.
  EXPECT_EQ(error_of(tr::typical_price(Series{1, 2}, Series{1}, Series{NaN, 1})),
            "Arrays must have equal length: Array at index 1 has length 1, expected 2");
  EXPECT_EQ(error_of(tr::typical_price(Series{1, 2}, Series{1, 2}, Series{1, NaN})), kNonFinite);
}

TEST(TrendVortex, MovementOverTrueRangeWithoutAMoveIntoBarZero) {
  const auto r = *tr::vortex(Series{10, 12, 11}, Series{8, 9, 10}, Series{9, 11, 10.5});
  // Bar 0 contributes its range only; bar 1 moves 4 up, 1 down over a range of 3.
  expect_series(r.plus, {0, 4.0 / 5.0, 1.0}, 1e-15);
  expect_series(r.minus, {0, 1.0 / 5.0, 0.5}, 1e-15);
  // A period of 0 is accepted here and gives zeros rather than the period error.
  const auto zero = *tr::vortex(Series{10, 12}, Series{8, 9}, Series{9, 11}, 0);
  expect_series(zero.plus, {0, 0});
  expect_series(zero.minus, {0, 0});
}

TEST(TrendLargestPeriod, DirectionIndicatorsStayInBounds) {
  constexpr std::uint32_t p = 4294967295u;
  const Series v{1, 2, 3, 4};
  expect_series(*tr::absolute_price_oscillator(v, p, p), Series(4, NaN));
  expect_series(*tr::cci(v, v, v, p), Series(4, NaN));
  // A period longer than the input sums over every bar, just as period 4 does on 4 bars.
  expect_series(tr::vortex(v, v, v, p)->plus, tr::vortex(v, v, v, 4)->plus);
  // The need of period + 1 is formed without 32-bit wraparound.
  EXPECT_EQ(error_of(tr::adx(v, v, v, p)), "Not enough data points. Need at least 4294967296, got 4");
}

TEST(TrendVortex, RefusesEmptyInputBeforeLengths) {
  // The empty check runs before the length comparison, even though the other inputs also disagree
  // in length.
  EXPECT_EQ(error_of(tr::vortex(Series{}, Series{1, 2, 3}, Series{1})), "Arrays cannot be empty");
  EXPECT_EQ(error_of(tr::vortex(Series(10, 1.0), Series(10, 1.0), Series(12, 1.0))), kClosesLonger);
}
