/*
 * Checks the momentum oscillators and the accumulation/distribution line on tiny hand-worked
 * series and on deterministic wavy bars. It covers exact values, the index of the first defined
 * value for default periods, and degenerate input such as flat prices, zero or oversized periods
 * and unequal lengths. Functions returning plain series or result structs answer unequal lengths
 * with empty output. Those returning an error-carrying result give a message instead, with the
 * period error reported before length or value errors.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "indicators/internal/primitives.hpp"
#include "indicators/momentum/awesome_oscillator.hpp"
#include "indicators/momentum/chaikin_oscillator.hpp"
#include "indicators/momentum/ichimoku_cloud.hpp"
#include "indicators/momentum/kst.hpp"
#include "indicators/momentum/larsson.hpp"
#include "indicators/momentum/macd.hpp"
#include "indicators/momentum/momentum_index.hpp"
#include "indicators/momentum/rsi.hpp"
#include "indicators/momentum/stochastic.hpp"
#include "indicators/momentum/ultimate_oscillator.hpp"
#include "indicators/momentum/volume_oscillator.hpp"
#include "indicators/momentum/williams_r.hpp"
#include "indicators/volume/accumulation_distribution.hpp"
#include "osc_support.hpp"

namespace vi = velmoric::indicators;
namespace vm = velmoric::indicators::momentum;
using vi::Series;
using osc_test::error_text;
using osc_test::Inf;
using osc_test::kPeriodError;
using osc_test::NaN;

namespace {

// The value rsi gives wherever the averaged loss is zero, for flat windows as well as rising ones,
// as the checks below expect; it stays just under 100.
constexpr double kNoLoss = 99.00990099009901;

// Callers pass a tolerance of 0 where the output must match bit for bit.
void expect_series(const Series& got, const Series& want, const std::string& what, double tol = 1e-12) {
  osc_test::expect_series(got, want, tol, what);
}

// NaN up to `first`, numbers from there on.
void expect_first_value_at(const Series& s, std::size_t first, const std::string& what) {
  for (std::size_t i = 0; i < s.size(); ++i)
    EXPECT_EQ(std::isnan(s[i]), i < first) << what << " at " << i;
}

// Produces start + step * i for i in [0, n), e.g. ramp(3, 100, -1.5) is 100, 98.5, 97.
Series ramp(std::size_t n, double start, double step) {
  Series v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = start + step * static_cast<double>(i);
  return v;
}

// A deterministic, wavy bar series.
struct Bars {
  Series highs, lows, closes, volumes;
};
// The high stays at least 2 above the low, the close stays within 0.5 of the mid and so inside the
// bar, and volume cycles through seven levels from 1000 to 1600.
Bars wavy_bars(std::size_t n) {
  Bars b;
  for (std::size_t i = 0; i < n; ++i) {
    const double mid = 100.0 + 10.0 * std::sin(0.3 * static_cast<double>(i)) + 0.1 * static_cast<double>(i);
    b.highs.push_back(mid + 1.0 + std::fabs(std::cos(static_cast<double>(i))));
    b.lows.push_back(mid - 1.0);
    b.closes.push_back(mid + 0.5 * std::sin(1.7 * static_cast<double>(i)));
    b.volumes.push_back(1000.0 + 100.0 * static_cast<double>(i % 7));
  }
  return b;
}

}  // namespace

// At position 3 the averages become (0.5 + 2) / 2 = 1.25 and 0.5 / 2 = 0.25, an RS of 5, so the
// value is 100 - 100/6; at position 4 both averages are 0.625, giving 50.
TEST(OscRsi, SeedStandsAtThePeriodAndSmoothsAfterIt) {
  // Changes +1, -1, +2, -1: seed (0.5, 0.5) at position 2, then Wilder steps.
  expect_series(vm::rsi(Series{1, 2, 1, 3, 2}, 2u), {NaN, NaN, 50.0, 100.0 - 100.0 / 6.0, 50.0}, "p=2");
  // NaN changes count as no change.
  expect_series(vm::rsi(Series{1, NaN, 3, 4}, 2u), {NaN, NaN, kNoLoss, kNoLoss}, "nan");

  Series rising = ramp(15, 1.0, 1.0);
  expect_series(vm::rsi(std::span(rising).first(14)), Series(14, NaN), "14 values", 0);
  // With period 14 the seed needs fourteen changes, so of fifteen rising closes only index 14 has
  // a value.
  Series want(15, NaN);
  want[14] = kNoLoss;
  expect_series(vm::rsi(rising, 14u), want, "15 rising");
  // A flat series has neither gains nor losses, yet it still reads kNoLoss once the period has
  // filled.
  Series flat(20, 3.0);
  const Series flat_rsi = vm::rsi(flat, 5u);
  for (std::size_t i = 5; i < 20; ++i) EXPECT_EQ(flat_rsi[i], kNoLoss);
  // Periods 0 and 1 produce no values, though the output keeps the input length.
  for (unsigned p : {0u, 1u}) expect_series(vm::rsi(rising, p), Series(15, NaN), "p=" + std::to_string(p));
  EXPECT_TRUE(vm::rsi(Series{}).empty());
}

TEST(OscRsi, NoValueDependsOnALaterBar) {
  const Bars b = wavy_bars(80);
  const Series full = vm::rsi(b.closes, 14u);
  // Each prefix must reproduce the start of the full run exactly, including cuts just after the
  // seed at 15 and 16.
  for (std::size_t cut : {15u, 16u, 40u}) {
    const Series part = vm::rsi(std::span(b.closes).first(cut), 14u);
    expect_series(part, Series(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(cut)), "cut", 0);
  }
  // A falling market stays below 50 throughout.
  for (double x : vm::rsi(ramp(30, 100.0, -1.5), 3u)) {
    // Every change in this ramp is a loss, so each defined value is exactly 0.
    if (!std::isnan(x)) {
      EXPECT_EQ(x, 0.0);
    }
  }
}

TEST(OscStochastic, KAndDOverFullWindows) {
  const Series highs = {10, 12, 11, 13, 12, 12};
  const Series lows = {8, 9, 9, 10, 10, 12};
  const Series closes = {9, 11, 10, 12, 11, 12};
  vm::StochConfig config;
  config.k_period = 3;
  config.d_period = 2;
  const vm::StochResult r = vm::stochastic_oscillator(highs, lows, closes, config);
  // %K at index 2 uses high 12, low 8 and close 10, so (10 - 8) / (12 - 8) = 50; at index 5, high
  // 13, low 10 and close 12 give 2/3. %D averages two %K values, so it starts one bar later.
  const Series k = {NaN, NaN, 50.0, 75.0, 50.0, 2.0 / 3.0 * 100.0};
  expect_series(r.k, k, "k");
  expect_series(r.d, {NaN, NaN, NaN, 62.5, 62.5, (50.0 + 200.0 / 3.0) / 2.0}, "d");

  // A flat window has no %K, and the averages holding it none either.
  const Series flat(6, 5.0);
  // Every window has zero range, so %K is NaN, and so is every %D that averages it.
  const vm::StochResult f = vm::stochastic_oscillator(flat, flat, flat, config);
  expect_series(f.k, Series(6, NaN), "flat k", 0);
  expect_series(f.d, Series(6, NaN), "flat d", 0);
}

TEST(OscStochastic, ZeroPeriodsTakeTheDefaultsAndLengthsMustAgree) {
  const Bars b = wavy_bars(40);
  vm::StochConfig zeros;
  zeros.k_period = 0;
  zeros.d_period = 0;
  // Zero periods take the defaults, which put the first %K at 13 and the first %D two bars later.
  const vm::StochResult z = vm::stochastic_oscillator(b.highs, b.lows, b.closes, zeros);
  const vm::StochResult d = vm::stochastic_oscillator(b.highs, b.lows, b.closes);
  expect_series(z.k, d.k, "k", 0);
  expect_series(z.d, d.d, "d", 0);
  expect_first_value_at(d.k, 13, "k warm-up");
  expect_first_value_at(d.d, 15, "d warm-up");

  // One close short makes both lines empty rather than raising an error.
  const Series short_closes(b.closes.begin(), b.closes.end() - 1);
  const vm::StochResult e = vm::stochastic_oscillator(b.highs, b.lows, short_closes);
  EXPECT_TRUE(e.k.empty());
  EXPECT_TRUE(e.d.empty());
  vm::StochConfig too_long;
  too_long.k_period = 41;
  // A window longer than the series leaves every %D undefined but keeps the length.
  expect_series(vm::stochastic_oscillator(b.highs, b.lows, b.closes, too_long).d, Series(40, NaN), "k>n", 0);
}

TEST(OscWilliamsR, ExpandingWindowsAndErrors) {
  const Series highs = {10, 12, 11, 13};
  const Series lows = {8, 9, 9, 10};
  const Series closes = {9, 11, 10, 10};
  auto r = vm::williams_r(highs, lows, closes, 2u);
  ASSERT_TRUE(r);
  // Early windows use the bars available: index 0 gives (10 - 9) / (10 - 8) = -50, and index 3,
  // with highs 11, 13 and lows 9, 10, gives (13 - 10) / (13 - 9) = -75.
  expect_series(*r, {-50.0, -25.0, -200.0 / 3.0, -75.0}, "p=2");

  const Series flat(5, 7.0);
  auto f = vm::williams_r(flat, flat, flat);
  ASSERT_TRUE(f);
  // Unlike %K, a zero range gives 0 rather than NaN.
  expect_series(*f, Series(5, 0.0), "flat", 0);

  const Series nine(9, 1.0), ten(10, 1.0), twelve(12, 1.0);
  // The period error wins over the unequal lengths that are also present here.
  EXPECT_EQ(error_text(vm::williams_r(ten, nine, ten, 0u)), kPeriodError);
  // The message names the first array whose length differs from the first array's.
  EXPECT_EQ(error_text(vm::williams_r(ten, nine, ten)),
            "Arrays must have equal length: Array at index 1 has length 9, expected 10");
  EXPECT_EQ(error_text(vm::williams_r(ten, ten, twelve)),
            "Arrays must have equal length: Array at index 2 has length 12, expected 10");
}

TEST(OscMomentumIndex, NewestMinusOldestOfTheWindow) {
  const Series v = {1, 2, 4, 8};
  // Each value is the one at i minus the one at i - period + 1, e.g. with period 2 at index 3, 8 -
  // 4 = 4; period 1 compares a value with itself.
  expect_series(vm::momentum_index(v, 2u), {NaN, 1, 2, 4}, "p=2");
  expect_series(vm::momentum_index(v, 4u), {NaN, NaN, NaN, 7}, "p=n");
  expect_series(vm::momentum_index(v, 1u), {0, 0, 0, 0}, "p=1");
  // Period 0, one past the length, and the uint32 maximum all give NaN throughout.
  for (unsigned p : {0u, 5u, 4294967295u}) expect_series(vm::momentum_index(v, p), Series(4, NaN), "no value");
}

TEST(OscUltimate, WeightedPressureOverRange) {
  // With all three periods 1 every bar stands alone: 100 * bp / tr.
  const Series highs = {10, 12, 11};
  const Series lows = {8, 9, 9};
  const Series closes = {9, 11, 9.5};
  vm::UltimateOscillatorIndicatorConfig ones;
  ones.period1 = ones.period2 = ones.period3 = 1;
  // bar 0: true low 8, bp 1, tr 2; bar 1: true low 9, bp 2, tr 3; bar 2: true low 9, bp 0.5, tr 2.
  expect_series(vm::ultimate_oscillator(highs, lows, closes, ones), {50.0, 200.0 / 3.0, 25.0}, "ones");

  vm::UltimateOscillatorIndicatorConfig mixed;
  mixed.period1 = 1;
  mixed.period2 = 2;
  mixed.period3 = 3;
  // a2 covers bars 1 and 2, a3 covers all three, (1 + 2 + 0.5) / (2 + 3 + 2), and the weights 4,
  // 2, 1 sum to 7.
  const double a2 = (2.0 + 0.5) / (3.0 + 2.0), a3 = 3.5 / 7.0;
  expect_series(vm::ultimate_oscillator(highs, lows, closes, mixed),
                {NaN, NaN, ((0.25 * 4.0 + a2 * 2.0) + a3) * 100.0 / 7.0}, "mixed");

  // No range at all contributes 0, not NaN.
  const Series flat(4, 3.0);
  expect_series(vm::ultimate_oscillator(flat, flat, flat, ones), Series(4, 0.0), "flat", 0);

  vm::UltimateOscillatorIndicatorConfig zeros;
  zeros.period1 = zeros.period2 = zeros.period3 = 0;
  // Zero periods give NaN throughout instead of taking defaults as the stochastic does.
  expect_series(vm::ultimate_oscillator(highs, lows, closes, zeros), Series(3, NaN), "zeros", 0);
  EXPECT_TRUE(vm::ultimate_oscillator(highs, lows, Series{1, 2}).empty());
  EXPECT_TRUE(vm::ultimate_oscillator(Series{}, Series{}, Series{}).empty());
  const Bars b = wavy_bars(40);
  expect_first_value_at(vm::ultimate_oscillator(b.highs, b.lows, b.closes), 27, "defaults");
}

TEST(OscAwesome, MedianAveragesAndErrors) {
  const Series highs = {3, 5, 7, 9};
  const Series lows = {1, 3, 5, 7};
  vm::AwesomeOscillatorConfig c;
  c.fast_period = 1;
  c.slow_period = 2;
  auto r = vm::awesome_oscillator(highs, lows, c);
  ASSERT_TRUE(r);
  // The medians are 2, 4, 6, 8, so the 1-bar average minus the 2-bar average is 1 from index 1 on,
  // e.g. 8 - 7.
  expect_series(*r, {NaN, 1, 1, 1}, "fast 1 slow 2");

  vm::AwesomeOscillatorConfig zero_fast, zero_slow, zero_both;
  zero_fast.fast_period = 0;
  zero_slow.slow_period = 0;
  zero_both.fast_period = zero_both.slow_period = 0;
  for (const auto& z : {zero_fast, zero_slow, zero_both})
    EXPECT_EQ(error_text(vm::awesome_oscillator(highs, Series{1}, z)), kPeriodError);
  EXPECT_EQ(error_text(vm::awesome_oscillator(highs, Series{1, 2, 3})),
            "Arrays must have equal length: Array at index 1 has length 3, expected 4");
  const Bars b = wavy_bars(40);
  auto d = vm::awesome_oscillator(b.highs, b.lows);
  ASSERT_TRUE(d);
  expect_first_value_at(*d, 33, "defaults");
}

TEST(OscMacd, LinesAndWarmUps) {
  const Bars b = wavy_bars(60);
  auto r = vm::macd(b.closes);
  ASSERT_TRUE(r);
  // The signal starts eight bars after the line because its average fills over line values alone.
  expect_first_value_at(r->macd, 25, "macd");
  expect_first_value_at(r->signal, 33, "signal");
  expect_first_value_at(r->histogram, 33, "histogram");
  for (std::size_t i = 33; i < 60; ++i) EXPECT_EQ(r->histogram[i], r->macd[i] - r->signal[i]);

  // The signal is the EMA of the line from its first value: with period 1 it
  // is the line itself.
  vm::MACDConfig one;
  one.signal_period = 1;
  auto s = vm::macd(b.closes, one);
  ASSERT_TRUE(s);
  expect_series(s->signal, s->macd, "signal 1", 0);

  // Swapped periods are used as given: the line and signal come out exactly negated, with the same
  // warm-ups.
  vm::MACDConfig swapped;
  swapped.fast_period = 26;
  swapped.slow_period = 12;
  auto w = vm::macd(b.closes, swapped);
  ASSERT_TRUE(w);
  expect_first_value_at(w->signal, 33, "swapped signal");
  for (std::size_t i = 25; i < 60; ++i) EXPECT_EQ(w->macd[i], -r->macd[i]);
  for (std::size_t i = 33; i < 60; ++i) EXPECT_EQ(w->signal[i], -r->signal[i]);

  // Twenty bars give all-NaN lines rather than an error.
  auto few = vm::macd(Series(20, 1.0));
  ASSERT_TRUE(few);
  for (const Series* line : {&few->macd, &few->signal, &few->histogram}) expect_series(*line, Series(20, NaN), "few", 0);
  auto none = vm::macd(Series{});
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->macd.empty() && none->signal.empty() && none->histogram.empty());
}

TEST(OscMacd, PeriodsAreCheckedBeforeValues) {
  Series closes = wavy_bars(40).closes;
  closes[3] = NaN;
  for (int which = 0; which < 3; ++which) {
    vm::MACDConfig c;
    (which == 0 ? c.fast_period : which == 1 ? c.slow_period : c.signal_period) = 0;
    EXPECT_EQ(error_text(vm::macd(closes, c)), kPeriodError);
  }
  EXPECT_EQ(error_text(vm::macd(closes)), "Input contains a non-finite value (NaN or Infinity)");
  // An infinity is rejected like a NaN.
  closes[3] = -Inf;
  EXPECT_EQ(error_text(vm::macd(closes)), "Input contains a non-finite value (NaN or Infinity)");
}

TEST(OscVolumeOscillator, WarmUpsAndZeroAverage) {
  Series volumes(40);
  for (std::size_t i = 0; i < 40; ++i) volumes[i] = 1000.0 + 37.0 * static_cast<double>(i % 5);
  const vm::PercentageVolumeOscillatorResult r = vm::percentage_volume_oscillator(volumes);
  expect_first_value_at(r.pvo_result, 25, "pvo");
  expect_first_value_at(r.signal_period, 33, "signal");
  expect_first_value_at(r.histogram, 33, "histogram");
  const double f = vi::internal::ema(volumes, 12)[30], s = vi::internal::ema(volumes, 26)[30];
  // The value is (fast - slow) / slow * 100 over the same EMA the library uses internally.
  EXPECT_EQ(r.pvo_result[30], (f - s) / s * 100.0);

  const vm::PercentageVolumeOscillatorResult z = vm::percentage_volume_oscillator(Series(30, 0.0));
  // Where the slow average is zero the value is 0, not a division by zero.
  for (std::size_t i = 25; i < 30; ++i) EXPECT_EQ(z.pvo_result[i], 0.0);

  // A zero fast period leaves only the zero-average positions.
  vm::PercentageVolumeOscillatorConfig zero_fast;
  zero_fast.fast_period = 0;
  Series mixed(30, 0.0);
  // The 5 makes the slow average nonzero at position 29, so that position stays NaN as well.
  mixed[29] = 5.0;
  const Series pvo = vm::percentage_volume_oscillator(mixed, zero_fast).pvo_result;
  expect_series(pvo, [] {
    Series w(30, NaN);
    for (std::size_t i = 25; i < 29; ++i) w[i] = 0.0;
    return w;
  }(), "zero fast", 0);
}

TEST(OscKst, RatesOfChangeAndEqualWeights) {
  // The divisor is the earlier value's magnitude.
  expect_series(vm::roc(Series{-2, 1, 0, 4}, 1), {NaN, 150.0, -100.0, NaN}, "roc 1");
  // Period 0 divides a value's change against itself, so 2 gives 0, while 0 and the non-finite
  // values give NaN; likewise, in the line above, 4 after 0 has a zero divisor.
  expect_series(vm::roc(Series{2, 0, NaN, Inf}, 0), {0.0, NaN, NaN, NaN}, "roc 0");
  expect_series(vm::roc(Series{1, 2}, 4294967295u), {NaN, NaN}, "roc huge", 0);

  const Bars b = wavy_bars(70);
  const vm::KSTResult r = vm::kst(b.closes);
  // The slowest part, a 30-bar rate smoothed over 15 bars, first has a value at 30 + 14 = 44, and
  // the 9-bar signal follows eight bars later.
  expect_first_value_at(r.kst, 44, "kst");
  expect_first_value_at(r.signal, 52, "signal");
  double want = 0.0;
  // Every component weighs 1, so the line is the plain sum of the four smoothed rates.
  for (auto [rp, sp] : std::vector<std::pair<int, int>>{{10, 10}, {15, 10}, {20, 10}, {30, 15}})
    want += vi::internal::sma(vm::roc(b.closes, rp), sp)[60];
  EXPECT_NEAR(r.kst[60], want, 1e-12);
  EXPECT_NEAR(r.signal[60], vi::internal::sma(r.kst, 9)[60], 0);
}

TEST(OscAccumulationDistribution, RunningMoneyFlow) {
  const Series highs = {10, 12, 5, 8};
  const Series lows = {8, 10, 5, 6};
  const Series closes = {9.5, 10, 5, 8};
  // The running total adds multiplier times volume: 0.5 * 100 = 50, then -200 brings it to -150,
  // then nothing, then +50 brings it to -100.
  const Series volumes = {100, 200, 300, 50};
  // Multipliers 0.5, -1, 0 (no range), 1.
  expect_series(vi::volume::accumulation_distribution(highs, lows, closes, volumes), {50, -150, -150, -100}, "ad");
  // A volume series of unequal length gives empty output.
  EXPECT_TRUE(vi::volume::accumulation_distribution(highs, lows, closes, Series{1, 2, 3}).empty());
  const Series flat(5, 4.0);
  expect_series(vi::volume::accumulation_distribution(flat, flat, flat, flat), Series(5, 0.0), "flat", 0);
  // A NaN bar range only zeroes its multiplier; a NaN volume poisons the total.
  expect_series(vi::volume::accumulation_distribution(Series{NaN, 2}, Series{1, 0}, Series{1, 2}, Series{5, 5}),
                {0, 5}, "nan high");
  expect_series(vi::volume::accumulation_distribution(Series{2, 2}, Series{0, 0}, Series{2, 2}, Series{NaN, 5}),
                {NaN, NaN}, "nan volume", 0);
}

TEST(OscChaikin, OscillatorOfTheAdLine) {
  const Series flat(15, 4.0);
  const vm::ChaikinOscillatorResult f = vm::chaikin_oscillator(flat, flat, flat, flat);
  expect_series(f.ad_result, Series(15, 0.0), "ad", 0);
  Series want(15, 0.0);
  // The slow average leaves the first nine positions undefined, and after that a flat A/D line
  // gives 0.
  for (std::size_t i = 0; i < 9; ++i) want[i] = NaN;
  expect_series(f.cmo_result, want, "cmo", 0);

  const Bars b = wavy_bars(30);
  const vm::ChaikinOscillatorResult r = vm::chaikin_oscillator(b.highs, b.lows, b.closes, b.volumes);
  const Series ad = vi::volume::accumulation_distribution(b.highs, b.lows, b.closes, b.volumes);
  expect_series(r.ad_result, ad, "ad line", 0);
  // The oscillator equals the 3-bar EMA of the A/D line minus its 10-bar EMA, bit for bit.
  EXPECT_EQ(r.cmo_result[20], vi::internal::ema(ad, 3)[20] - vi::internal::ema(ad, 10)[20]);

  const vm::ChaikinOscillatorResult e = vm::chaikin_oscillator(b.highs, b.lows, b.closes, Series{1});
  EXPECT_TRUE(e.ad_result.empty() && e.cmo_result.empty());
  vm::ChaikinOscillatorConfig zero;
  zero.slow_period = 0;
  // A zero slow period gives NaN throughout but keeps the length.
  expect_series(vm::chaikin_oscillator(b.highs, b.lows, b.closes, b.volumes, zero).cmo_result, Series(30, NaN), "0",
                0);
}

TEST(OscIchimoku, LinesSpansAndShiftsWithTheDefaults) {
  const Bars b = wavy_bars(100);
  const vm::IchimokuCloudResult r = vm::ichimoku_cloud(b.highs, b.lows, b.closes);
  ASSERT_EQ(r.tenkan.size(), 100u);
  ASSERT_EQ(r.kijun.size(), 100u);
  ASSERT_EQ(r.lagging_span.size(), 100u);
  // Both spans run 26 bars past the input, since they are shifted forward.
  ASSERT_EQ(r.ssa.size(), 126u);
  ASSERT_EQ(r.ssb.size(), 126u);
  const auto zero_until = [](const Series& s, std::size_t first, const char* what) {
    for (std::size_t i = 0; i < s.size(); ++i) EXPECT_EQ(s[i] == 0.0, i < first) << what << " at " << i;
  };
  // Positions before a window fills read 0, not NaN: tenkan fills at 8 and kijun at 25, and the
  // spans fill 26 bars after their sources, at 51 and 77.
  zero_until(r.tenkan, 8, "tenkan");
  zero_until(r.kijun, 25, "kijun");
  zero_until(r.ssa, 51, "ssa");
  zero_until(r.ssb, 77, "ssb");
  // The lagging span holds the close 26 bars later, and its last 26 positions are 0.
  for (std::size_t i = 0; i < 74; ++i) EXPECT_EQ(r.lagging_span[i], b.closes[i + 26]);
  for (std::size_t i = 74; i < 100; ++i) EXPECT_EQ(r.lagging_span[i], 0.0);

  // Spans come from the bar medium positions earlier.
  const Series mid52 = vm::midpoint(b.highs, b.lows, 52);
  for (std::size_t i = 25; i < 100; ++i) EXPECT_EQ(r.ssa[i + 26], (r.kijun[i] + r.tenkan[i]) * 0.5);
  for (std::size_t i = 51; i < 100; ++i) EXPECT_EQ(r.ssb[i + 26], mid52[i]);
  double hi = -Inf, lo = Inf;
  // Bars 40 through 48 form the nine-bar window that ends at 48.
  for (std::size_t i = 40; i < 49; ++i) hi = std::max(hi, b.highs[i]), lo = std::min(lo, b.lows[i]);
  EXPECT_EQ(r.tenkan[48], (hi + lo) * 0.5);
}

TEST(OscIchimoku, ParameterEdgesAndLengths) {
  const Bars b = wavy_bars(30);
  vm::IchimokuCloudConfig c;
  c.long_period = 0;
  c.short_period = 0;
  c.close_shift = 0;
  const vm::IchimokuCloudResult r = vm::ichimoku_cloud(b.highs, b.lows, b.closes, c);
  // With a long period of 0, ssb is NaN from its shifted start at 26 on, while its 26 leading
  // positions are not.
  for (std::size_t i = 0; i < 56; ++i) EXPECT_EQ(std::isnan(r.ssb[i]), i >= 26) << i;
  expect_series(r.tenkan, Series(30, 0.0), "short 0", 0);
  expect_series(r.lagging_span, b.closes, "close 0", 0);
  vm::IchimokuCloudConfig far;
  far.close_shift = 30;
  // A shift equal to the length leaves no close to shift back, so the span is all zeros.
  expect_series(vm::ichimoku_cloud(b.highs, b.lows, b.closes, far).lagging_span, Series(30, 0.0), "close n", 0);

  Series longer = b.closes;
  longer.push_back(1.0);
  const vm::IchimokuCloudResult e = vm::ichimoku_cloud(b.highs, b.lows, longer);
  // One extra close empties every line.
  for (const Series* s : {&e.tenkan, &e.kijun, &e.ssa, &e.ssb, &e.lagging_span}) EXPECT_TRUE(s->empty());

  // NaN values are ignored by the window extremes; a window of NaN alone has
  // infinite ends.
  EXPECT_EQ(vm::midpoint(Series{NaN, 4, NaN}, Series{1, NaN, NaN}, 2), (Series{0, 2.5, Inf}));

  vm::IchimokuCloudConfig huge;
  huge.medium_period = 4294967295u;
  // A medium period at the uint32 maximum lets std::bad_alloc escape from the call rather than
  // yielding empty lines.
  EXPECT_THROW(vm::ichimoku_cloud(b.highs, b.lows, b.closes, huge), std::bad_alloc);
}

TEST(OscLarsson, TrendCodes) {
  // Twenty-eight bars are too few for any code: the signal stays 0 and v2 stays undefined, while
  // v1 starts at 14.
  const vm::LarssonResult few = vm::larsson(ramp(28, 1, 1), ramp(28, 0, 1));
  EXPECT_EQ(few.signal, std::vector<std::uint8_t>(28, 0));
  expect_series(few.v2, Series(28, NaN), "v2", 0);
  expect_first_value_at(few.v1, 14, "v1");

  const vm::LarssonResult up = vm::larsson(ramp(60, 10, 1), ramp(60, 9, 1));
  const vm::LarssonResult down = vm::larsson(ramp(60, 100, -1), ramp(60, 99, -1));
  for (std::size_t i = 0; i < 60; ++i) {
    EXPECT_EQ(up.signal[i], 0) << i;
    // A steady fall reads 2 from bar 28 on, while a steady rise stays at 0.
    EXPECT_EQ(down.signal[i], i >= 28 ? 2 : 0) << i;
  }
  // v1 equals the smoothed moving average of the median price over 15 bars, bit for bit.
  EXPECT_EQ(up.v1[20], vi::internal::smma(vi::internal::median_price(ramp(60, 10, 1), ramp(60, 9, 1)), 15)[20]);
  // Unequal lengths give an empty signal.
  EXPECT_TRUE(vm::larsson(ramp(5, 1, 1), ramp(4, 1, 1)).signal.empty());
}
