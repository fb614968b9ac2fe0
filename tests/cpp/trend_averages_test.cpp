/*
 * Checks the trend averages against values worked by hand and against naive references that
 * recompute every window from scratch. The anonymous-namespace helpers supply those references and
 * random spiky inputs. Each TEST covers one indicator: plain values, period edges (zero, longer
 * than the input, the largest uint32), how NaN and infinities spread or are refused, and which
 * error wins when several apply. Indicators that can fail are unwrapped with * or passed to
 * error_of, while wma and kaufman_efficiency_ratio return series directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "indicators/trend/averages.hpp"
#include "trend_test_support.hpp"

using namespace trend_test;
namespace tr = velmoric::indicators::trend;

namespace {

// Weights window slot k by k + 1, so the newest value counts p times and the divisor is p(p +
// 1)/2; for {1, 2, 3} with p = 3 that is (1 + 4 + 9) / 6 = 14/6. A period of zero or longer than
// the input leaves every entry NaN, and otherwise the first p − 1 entries stay NaN.
Series naive_wma(In v, std::size_t p) {
  Series out(v.size(), NaN);
  if (p == 0 || p > v.size()) return out;
  const double divisor = static_cast<double>(p * (p + 1) / 2);
  for (std::size_t i = p - 1; i < v.size(); ++i) {
    double s = 0.0;
    for (std::size_t k = 0; k < p; ++k) s += static_cast<double>(k + 1) * v[i + 1 - p + k];
    out[i] = s / divisor;
  }
  return out;
}

// Divides the net move over p steps by the sum of the p absolute step sizes, both recomputed for
// each bar, and gives 0 when that path is exactly 0. With p = 0 the inner loop is empty at every
// bar, so every entry is 0, even where the input is NaN.
Series naive_efficiency_ratio(In v, std::size_t p) {
  Series out(v.size(), NaN);
  for (std::size_t i = p; i < v.size(); ++i) {
    double path = 0.0;
    for (std::size_t j = i + 1 - p; j <= i; ++j) path += std::fabs(v[j] - v[j - 1]);
    out[i] = path == 0.0 ? 0.0 : std::fabs(v[i] - v[i - p]) / path;
  }
  return out;
}

// Prices with rare huge spikes, which a plain running sum would carry as
// rounding error long after they left the window; optionally NaN and
// infinities too.
Series spiky_prices(std::mt19937_64& rng, std::size_t n, bool non_finite) {
  Series v = random_walk(rng, n, 100.0, 1.0);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  for (double& x : v) {
    const double r = u(rng);
    // About 1% of bars become a spike between 1e7 and 1.01e7; with non_finite, r in [0.01, 0.012)
    // gives NaN, [0.012, 0.0125) +Inf and [0.0125, 0.013) −Inf.
    if (r < 0.01) x = 1e7 * (1.0 + r);
    else if (non_finite && r < 0.012) x = NaN;
    else if (non_finite && r < 0.013) x = r < 0.0125 ? Inf : -Inf;
  }
  return v;
}

}  // namespace

TEST(TrendWma, NewestValueWeighsThePeriod) {
  expect_series(tr::wma(Series{1, 2, 3}, 3), {NaN, NaN, 14.0 / 6.0});
  // Period 2 weights the older value 1 and the newer 2: (1 + 4)/3 = 5/3, then (2 + 6)/3 = 8/3.
  expect_series(tr::wma(Series{1, 2, 3}, 2), {NaN, 5.0 / 3.0, 8.0 / 3.0});
  expect_series(tr::wma(Series{1, 2, 3}, 1), {1, 2, 3});
  expect_series(tr::wma(Series{1, 2, 3}, 0), {NaN, NaN, NaN});
  expect_series(tr::wma(Series{1, 2, 3}, 4), {NaN, NaN, NaN});
  // The largest uint32 period behaves like any period longer than the input.
  expect_series(tr::wma(Series{1, 2, 3}, 4294967295u), {NaN, NaN, NaN});
  EXPECT_TRUE(tr::wma(Series{}, 3).empty());
}

TEST(TrendWma, NonFiniteValuesOnlyAffectTheirWindows) {
  // The NaN at bar 1 spoils only the two windows holding it; bar 3's window {3, 4} gives (3 + 8)/3
  // = 11/3.
  expect_series(tr::wma(Series{1, NaN, 3, 4, 5}, 2), {NaN, NaN, NaN, 11.0 / 3.0, 14.0 / 3.0});
  expect_series(tr::wma(Series{1, Inf, 3, -Inf, 5, 6}, 2), {NaN, Inf, Inf, -Inf, -Inf, 17.0 / 3.0});
  // A window holding both +Inf and −Inf is NaN, while {−Inf, 1, 2} stays −Inf.
  expect_series(tr::wma(Series{Inf, -Inf, 1, 2}, 3), {NaN, NaN, NaN, -Inf});
}

TEST(TrendWma, RunningSumsMatchFreshWindowSums) {
  std::mt19937_64 rng(7);
  for (bool non_finite : {false, true}) {
    const Series v = spiky_prices(rng, 4000, non_finite);
    for (std::size_t p : {1u, 2u, 3u, 10u, 57u, 400u})
      expect_series(tr::wma(v, p), naive_wma(v, p), 1e-12, "p=" + std::to_string(p));
  }
}

// Runs 200000 bars so that any rounding carried along the series would show against the fresh
// window sums.
TEST(TrendWma, RestartedSumsMatchFreshWindowSumsOnLongSeries) {
  std::mt19937_64 rng(29);
  const Series v = spiky_walk(rng, 200000);
  for (std::size_t p : {2u, 20u, 333u})
    expect_near_fresh(tr::wma(v, p), naive_wma(v, p), v, p, 1e-12, "p=" + std::to_string(p));
}

TEST(TrendHma, RefusesPeriodsBelowTwoThenNonFiniteInput) {
  for (std::uint32_t p : {0u, 1u}) {
    // Periods 0 and 1 report kZeroPeriod even when the input also holds a NaN, so the period is
    // checked before finiteness.
    EXPECT_EQ(error_of(tr::hma(Series{1, 2, 3}, p)), kZeroPeriod) << p;
    EXPECT_EQ(error_of(tr::hma(Series{1, NaN, 3}, p)), kZeroPeriod) << p;
  }
  EXPECT_EQ(error_of(tr::hma(Series{1, Inf, 3}, 2)), kNonFinite);
  // An empty input is a successful empty result, not an error.
  EXPECT_TRUE(tr::hma(Series{})->empty());
}

TEST(TrendHma, ComposesWeightedAverages) {
  const Series v{3, 1, 4, 1, 5, 9, 2, 6};
  Series want(v.size(), NaN);
  const Series w2 = tr::wma(v, 2);
  // The test expects period 2 to reduce to 2·v − wma(v, 2) from bar 1 on, with bar 0 left NaN.
  for (std::size_t i = 1; i < v.size(); ++i) want[i] = 2.0 * v[i] - w2[i];
  expect_series(*tr::hma(v, 2), want, 1e-15);

  std::mt19937_64 rng(3);
  const Series prices = random_walk(rng, 30, 50.0, 1.0);
  const Series got = *tr::hma(prices);
  // Under the default configuration the first 18 bars are NaN and the rest hold values, so an
  // input of exactly 18 bars ends in NaN.
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(std::isnan(got[i]), i < 18) << i;
  EXPECT_TRUE(std::isnan(tr::hma(Series(18, 1.0))->back()));
}

TEST(TrendAlma, WeightsPeakTowardsTheOffset) {
  const Series v{1, 2, 4, 8, 16};
  // Sigma 0 makes the Gaussian infinitely wide: the plain window mean.
  expect_series(*tr::alma(v, tr::ALMAConfig{3, 0.85, 0.0}), {NaN, NaN, 7.0 / 3.0, 14.0 / 3.0, 28.0 / 3.0}, 1e-15);
  // A narrow Gaussian picks the value at the offset: 0 the oldest, 1 the newest.
  expect_series(*tr::alma(v, tr::ALMAConfig{3, 1.0, 100.0}), {NaN, NaN, 4, 8, 16}, 1e-12);
  expect_series(*tr::alma(v, tr::ALMAConfig{3, 0.0, 100.0}), {NaN, NaN, 1, 2, 4}, 1e-12);
  // Every weight underflows: 0 / 0.
  expect_series(*tr::alma(v, tr::ALMAConfig{3, 0.3, 1e300}), {NaN, NaN, NaN, NaN, NaN});
  // The default configuration gives no value at all on five bars.
  expect_series(*tr::alma(v), Series(5, NaN));
}

TEST(TrendAlma, RefusesZeroPeriodThenNonFiniteInput) {
  // A zero period wins over the NaN input.
  EXPECT_EQ(error_of(tr::alma(Series{NaN}, tr::ALMAConfig{0, {}, {}})), kZeroPeriod);
  EXPECT_EQ(error_of(tr::alma(Series{1, -Inf})), kNonFinite);
}

TEST(TrendKaufmanEfficiencyRatio, DirectionOverPath) {
  // Bar 2 moves 2 over a path of 1 + 1, giving 1; bar 3 moves 0 over a path of 1 + 1, giving 0.
  expect_series(tr::kaufman_efficiency_ratio(Series{1, 2, 3, 2}, 2), {NaN, NaN, 1.0, 0.0});
  expect_series(tr::kaufman_efficiency_ratio(Series{1, 2, 3, 4, 5}, 3), {NaN, NaN, NaN, 1.0, 1.0});
  // Two bars leave no bar with p earlier steps, so nothing is defined.
  expect_series(tr::kaufman_efficiency_ratio(Series{1, 2}, 2), {NaN, NaN});
  // Period 0 yields 0 everywhere, the NaN bar included, as in naive_efficiency_ratio.
  expect_series(tr::kaufman_efficiency_ratio(Series{1, NaN, 3}, 0), {0, 0, 0});
  // A path that comes to rest is exactly 0, with a positive sign.
  const Series rest = tr::kaufman_efficiency_ratio(Series{1, 5.3, 2.1, 2.1, 2.1, 2.1}, 2);
  // Bar 2 is |2.1 − 1| / (4.3 + 3.2) = 1.1/7.5; bar 3 is 3.2/3.2 = 1; bars 4 and 5 have a zero
  // path and read 0.
  expect_series(rest, {NaN, NaN, 1.1 / 7.5, 1.0, 0.0, 0.0}, 1e-15);
  EXPECT_FALSE(std::signbit(rest.back()));
}

TEST(TrendKaufmanEfficiencyRatio, RunningPathMatchesFreshPath) {
  std::mt19937_64 rng(11);
  for (bool non_finite : {false, true}) {
    const Series v = spiky_prices(rng, 4000, non_finite);
    for (std::size_t p : {1u, 2u, 10u, 150u})
      expect_series(tr::kaufman_efficiency_ratio(v, p), naive_efficiency_ratio(v, p), 1e-12, "p=" + std::to_string(p));
  }
}

TEST(TrendKama, SeedsOnTheValuesEndingAtThePeriod) {
  const Series v{100, 1, 2, 3, 5};
  // Three bars are too few, because the seed needs p values after the first bar.
  expect_series(*tr::kama(Series{1, 2, 3}, tr::KAMAConfig{3, {}, {}}), {NaN, NaN, NaN});
  // The seed at bar 3 is the mean of bars 1 to 3, (1 + 2 + 3)/3 = 2; bar 0's 100 is left out.
  expect_series(*tr::kama(Series{100, 1, 2, 3}, tr::KAMAConfig{3, {}, {}}), {NaN, NaN, NaN, 2.0});
  // er at 4 is |5 - 1| / 4 = 1, so the fast constant applies: (2/3)^2.
  expect_series(*tr::kama(v, tr::KAMAConfig{3, 2, 30}), {NaN, NaN, NaN, 2.0, 2.0 + 4.0 / 9.0 * 3.0}, 1e-15);
}

TEST(TrendKama, RefusesAnyZeroPeriodThenNonFiniteInput) {
  for (const tr::KAMAConfig& c : {tr::KAMAConfig{0, {}, {}}, tr::KAMAConfig{{}, 0, {}}, tr::KAMAConfig{{}, {}, 0}})
    EXPECT_EQ(error_of(tr::kama(Series{NaN}, c)), kZeroPeriod);
  EXPECT_EQ(error_of(tr::kama(Series{1, NaN})), kNonFinite);
}

// The finiteness check rides in the constants pass, whose two lanes and odd
// last bar cover the bars after the seed: a non-finite value anywhere, seed
// bars included, is refused, and magnitudes too large for that pass take the
// plain road with the same result as a scaled-down series scaled up.
TEST(TrendKama, RefusesNonFiniteAtEveryPositionAndCarriesHugeMagnitudes) {
  // Both even and odd lengths, so the bad value also lands on an odd last bar.
  for (std::size_t n : {6u, 7u, 12u, 13u}) {
    std::mt19937_64 rng(n);
    const Series v = spiky_walk(rng, n);
    for (double bad : {NaN, Inf, -Inf})
      for (std::size_t at = 0; at < n; ++at) {
        Series w = v;
        w[at] = bad;
        EXPECT_EQ(error_of(tr::kama(w, tr::KAMAConfig{3, 2, 30})), kNonFinite) << "n=" << n << " at=" << at;
      }
  }
  std::mt19937_64 rng(5);
  const Series v = spiky_walk(rng, 3000);
  Series huge = v;
  // Multiplying by a power of two scales the inputs exactly, so big divided by 2^990 should track
  // small to within 1e-9 relative.
  for (double& x : huge) x *= 0x1p990;
  const Series small = *tr::kama(v, tr::KAMAConfig{10, 2, 30});
  const Series big = *tr::kama(huge, tr::KAMAConfig{10, 2, 30});
  for (std::size_t i = 10; i < v.size(); ++i) EXPECT_NEAR(big[i] / 0x1p990, small[i], 1e-9 * std::fabs(small[i])) << i;
}

TEST(TrendKama, RestartedPathsMatchFreshWindowPathsOnLongSeries) {
  std::mt19937_64 rng(41);
  const Series v = spiky_walk(rng, 200000);
  for (std::size_t p : {2u, 10u, 120u}) {
    const Series er = naive_efficiency_ratio(v, p);
    // fast is 2/(2 + 1) and slow is 2/(30 + 1), matching the periods 2 and 30 passed in the
    // KAMAConfig below.
    const double fast = 2.0 / 3.0, slow = 2.0 / 31.0;
    Series want(v.size(), NaN);
    double y = 0.0;
    // The seed at bar p is the mean of bars 1 to p, as in SeedsOnTheValuesEndingAtThePeriod.
    for (std::size_t j = 1; j <= p; ++j) y += v[j];
    want[p] = y /= static_cast<double>(p);
    for (std::size_t i = p + 1; i < v.size(); ++i) {
      // The constant runs linearly from slow at er 0 to fast at er 1, and its square is the
      // fraction of the gap to the new value that is closed.
      const double c = er[i] * (fast - slow) + slow;
      want[i] = y = y + c * c * (v[i] - y);
    }
    expect_near_fresh(*tr::kama(v, tr::KAMAConfig{static_cast<std::uint32_t>(p), 2, 30}), want, v, 1, 1e-12,
                      "p=" + std::to_string(p));
  }
}

TEST(TrendVwma, VolumeWeightedOverPartialWindows) {
  // Windows start partial: bar 0 is 1·1/1, bar 1 is (1 + 2)/2 = 1.5, and bar 2 is (2·1 + 3·2)/(1 +
  // 2) = 8/3.
  expect_series(*tr::vwma(Series{1, 2, 3}, Series{1, 1, 2}, 2), {1.0, 1.5, 8.0 / 3.0});
  // Zero total volume gives 0, not NaN.
  expect_series(*tr::vwma(Series{1, 2, 3}, Series{0, 0, 0}), {0, 0, 0});
  // Period 0 also yields all zeros.
  expect_series(*tr::vwma(Series{1, 2, 3}, Series{1, 1, 2}, 0), {0, 0, 0});
}

TEST(TrendVwma, ChecksLengthsThenFinitenessThenEmptiness) {
  // Length is checked first, so the NaN in the prices goes unreported; the volumes are index 1,
  // measured against the prices' length 2.
  EXPECT_EQ(error_of(tr::vwma(Series{1, NaN}, Series{1})),
            "Arrays must have equal length: Array at index 1 has length 1, expected 2");
  EXPECT_EQ(error_of(tr::vwma(Series{1, 2}, Series{1, Inf})), kNonFinite);
  // Emptiness is checked only after lengths and finiteness.
  EXPECT_EQ(error_of(tr::vwma(Series{}, Series{})), "Arrays cannot be empty");
}

TEST(TrendLargestPeriod, GivesNoValueAndReadsNothingOutOfBounds) {
  constexpr std::uint32_t p = 4294967295u;
  const Series v{1, 2, 3, 4};
  const Series none(4, NaN);
  expect_series(*tr::hma(v, p), none);
  expect_series(*tr::alma(v, tr::ALMAConfig{p, {}, {}}), none);
  expect_series(*tr::kama(v, tr::KAMAConfig{p, p, p}), none);
  expect_series(tr::kaufman_efficiency_ratio(v, p), none);
  // For vwma the oversized window acts as the whole series, the same as period 4 on four bars.
  expect_series(*tr::vwma(v, v, p), *tr::vwma(v, v, 4));
}
