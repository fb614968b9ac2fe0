/*
 * Checks the indicator primitives and the error texts against hand-worked values and against naive
 * scans that rebuild each window from scratch. The single-series primitives sit in one name table
 * under a common signature, so the edge-case tests can run all of them with the same periods and
 * pick single ones by name. The reference scans below are kept deliberately simple, one window per
 * output, so that they can serve as the definition the fast primitives must match. Results are
 * compared through the osc_support helpers, exactly where the tolerance is 0 and relatively
 * otherwise.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "indicators/internal/error.hpp"
#include "indicators/internal/primitives.hpp"
#include "osc_support.hpp"

namespace vi = velmoric::indicators;
using vi::In;
using vi::Series;
using namespace osc_test;

namespace {

// The largest 32-bit unsigned value, used as a period far longer than any series here, so that
// every primitive is driven with a window that cannot fit.
constexpr std::size_t kHugePeriod = 4294967295u;

// Tolerance 0 asks expect_series for equal values with equal sign bits, NaN matching NaN, so even
// a -0.0 against 0.0 fails.
void expect_same(const Series& got, const Series& want, const std::string& what) { expect_series(got, want, 0.0, what); }

using Primitive = std::function<Series(In, std::size_t)>;

// Pairs a printable name with a primitive wrapped to the common (input, period) signature, so
// functions from the internal, trend and utils namespaces share one table.
struct Named {
  const char* name;
  Primitive f;
};

// A function-local static, built on the first call and reused, so the returned reference stays
// valid for the whole test run.
const std::vector<Named>& single_series_primitives() {
  static const std::vector<Named> all = {
      {"sma", vi::internal::sma},
      {"ema", vi::internal::ema},
      {"smma", vi::internal::smma},
      {"rma", vi::trend::rma},
      {"moving_std", vi::internal::moving_std},
      {"moving_sum", vi::internal::moving_sum},
      {"rolling_max", vi::utils::rolling_max},
      {"rolling_min", vi::utils::rolling_min},
      {"moving_max", vi::trend::moving_max},
      {"moving_min", vi::trend::moving_min},
  };
  return all;
}

// Linear search by name; a name missing from the table throws std::invalid_argument carrying that
// name, so a misspelled name fails the test instead of silently testing nothing.
const Primitive& primitive(const std::string& name) {
  for (const auto& p : single_series_primitives())
    if (name == p.name) return p.f;
  throw std::invalid_argument(name);
}

// The window scans of the definitions, one window at a time.
Series naive_std(In v, std::size_t p) {
  // Positions before the first full window stay NaN, as does the whole output when the guard below
  // returns early.
  Series out(v.size(), NaN);
  // Period 0 or a period longer than the series leaves every value NaN.
  if (p == 0 || p > v.size()) return out;
  for (std::size_t i = p - 1; i < v.size(); ++i) {
    // Welford's update per window: m is the running mean, s the sum of squared deviations from it,
    // j the count so far. For the window {1, 2, 3}: after 1, m = 1 and s = 0; after 2, d = 1, m =
    // 1.5, s = 0.5; after 3, d = 1.5, m = 2, s = 2; sqrt(2 / 3) is the value the documented case
    // expects.
    double m = 0.0, s = 0.0, j = 0.0;
    for (std::size_t k = i + 1 - p; k <= i; ++k) {
      j += 1.0;
      const double d = v[k] - m;
      m = m + d / j;
      s = s + (v[k] - m) * d;
    }
    // A NaN anywhere in the window turns m into NaN and keeps the slot NaN; the division by p
    // gives the population deviation, not the sample one.
    if (!std::isnan(m)) out[i] = std::sqrt(s / static_cast<double>(p));
  }
  return out;
}

// Better is a comparison functor such as std::greater, and start the value that loses to
// everything (-Inf for a maximum), so a window holding only NaN keeps start: {1, NaN, NaN} with w
// = 2 gives NaN, 1, -Inf.
template <class Better>
Series naive_rolling(In v, std::size_t w, double start) {
  Series out(v.size(), NaN);
  if (w == 0 || w > v.size()) return out;
  for (std::size_t i = w - 1; i < v.size(); ++i) {
    double e = start;
    for (std::size_t k = i + 1 - w; k <= i; ++k)
      if (Better{}(v[k], e)) e = v[k];
    out[i] = e;
  }
  return out;
}

// The expanding variant: until a full period has passed the window runs from bar 0, and each
// window is seeded with its own last value.
template <class Better>
Series naive_moving(In v, std::size_t p) {
  Series out(v.size());
  for (std::size_t i = 0; i < v.size(); ++i) {
    double e = v[i];
    // For p = 0 first becomes i + 1, the inner loop is empty and the output is the input itself,
    // which matches the documented moving_max 0 case {3, NaN, 2}; a NaN seed stays NaN since
    // nothing compares better than it.
    const std::size_t first = p > i ? 0 : i + 1 - p;
    for (std::size_t k = first; k <= i; ++k)
      if (Better{}(v[k], e)) e = v[k];
    out[i] = e;
  }
  return out;
}

}  // namespace

// One case per error factory, pinning the full message text each one produces.
TEST(OscErrors, TextsOfEveryVariant) {
  using E = vi::IndicatorError;
  const std::vector<std::pair<E, std::string>> cases = {
      {E::invalid_period(0), "Period must be greater than 0, got 0"},
      {E::input_too_short(20, 5), "Input array must have at least 20 elements, got 5"},
      {E::length_mismatch(1, 9, 10), "Arrays must have equal length: Array at index 1 has length 9, expected 10"},
      {E::no_arrays(), "At least one array must be provided"},
      {E::unknown_indicator("foo"), "Unknown indicator: foo"},
      {E::invalid_input("Period must be between 2 and 100"), "Period must be between 2 and 100"},
      {E::non_finite(), "Input contains a non-finite value (NaN or Infinity)"},
  };
  for (const auto& [error, text] : cases) EXPECT_EQ(error.message(), text);
}

// check_lengths measures every length against the first and reports only the first mismatch, with
// its index, in order.
TEST(OscErrors, LengthsAreComparedWithTheFirstArrayInOrder) {
  const auto detail = [](std::initializer_list<std::size_t> lengths) {
    auto r = vi::check_lengths(lengths);
    return r ? std::string("ok") : r.error().message();
  };
  EXPECT_EQ(detail({10, 10, 10}), "ok");
  // An empty list of lengths has nothing to compare and passes.
  EXPECT_EQ(detail({}), "ok");
  EXPECT_EQ(detail({10, 9, 10}), "Arrays must have equal length: Array at index 1 has length 9, expected 10");
  EXPECT_EQ(detail({10, 10, 12}), "Arrays must have equal length: Array at index 2 has length 12, expected 10");
  // With two mismatches only index 1 is reported.
  EXPECT_EQ(detail({10, 9, 8}), "Arrays must have equal length: Array at index 1 has length 9, expected 10");

  // check_finite accepts negative values and zero and rejects NaN and both infinities with one
  // message.
  const Series ok = {1.0, -2.0, 0.0};
  EXPECT_TRUE(vi::check_finite(ok));
  for (double bad : {NaN, Inf, -Inf}) {
    const Series v = {1.0, bad, 3.0};
    auto r = vi::check_finite(v);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message(), "Input contains a non-finite value (NaN or Infinity)");
  }
}

TEST(OscPrimitives, DocumentedValues) {
  // sqrt(2 / 3) is the population standard deviation of {1, 2, 3}.
  const double s23 = std::sqrt(2.0 / 3.0);
  struct Case {
    const char* what;
    Series got, want;
  };
  const Series five = {1, 2, 3, 4, 5};
  // Worked examples behind some expectations: ema 3 is seeded with the mean of the first three
  // values (2), then with alpha 2 / (3 + 1) = 0.5 gives 0.5 * 4 + 0.5 * 2 = 3; rma 2 runs as a
  // plain mean while fewer values than the period exist, then blends by half: 1, 1.5, 0.5 * 3 +
  // 0.5 * 1.5 = 2.25, 3.125; smma 2 on {2, 4, 6} is seeded with 3, then (3 + 6) / 2 = 4.5;
  // true_range at bar 2 is max(9 - 7, |9 - 11.5|, |7 - 11.5|) = 4.5, and a NaN previous close
  // leaves only high minus low.
  const std::vector<Case> cases = {
      {"sma 3", vi::internal::sma(five, 3), {NaN, NaN, 2, 3, 4}},
      {"sma 5", vi::internal::sma(five, 5), {NaN, NaN, NaN, NaN, 3}},
      {"sma 6", vi::internal::sma(five, 6), {NaN, NaN, NaN, NaN, NaN}},
      {"sma 0", vi::internal::sma(five, 0), {NaN, NaN, NaN, NaN, NaN}},
      {"sma nan", vi::internal::sma(Series{1, NaN, 3, 4, 5}, 2), {NaN, NaN, NaN, 3.5, 4.5}},
      {"sma inf", vi::internal::sma(Series{1, Inf, 3, 4, 5}, 2), {NaN, Inf, Inf, NaN, NaN}},
      // The sum runs along the series: 0.1 + 0.2 + 0.3 - 0.1 is not 0.2 + 0.3.
      {"sma running sum", vi::internal::sma(Series{0.1, 0.2, 0.3}, 2), {NaN, 0.15000000000000002, 0.25000000000000006}},
      {"ema 3", vi::internal::ema(five, 3), {NaN, NaN, 2, 3, 4}},
      {"ema nan seed", vi::internal::ema(Series{1, NaN, 3, 4, 5}, 3), {NaN, NaN, NaN, NaN, NaN}},
      {"ema nan later", vi::internal::ema(Series{1, 2, 3, NaN, 5}, 3), {NaN, NaN, 2, NaN, NaN}},
      {"ema n", vi::internal::ema(five, 5), {NaN, NaN, NaN, NaN, 3}},
      {"ema 0", vi::internal::ema(five, 0), {NaN, NaN, NaN, NaN, NaN}},
      {"rma 2", vi::trend::rma(Series{1, 2, 3, 4}, 2), {1, 1.5, 2.25, 3.125}},
      {"rma 0", vi::trend::rma(Series{1, 2}, 0), {NaN, NaN}},
      {"rma above n", vi::trend::rma(Series{1, 2, 6}, 9), {1, 1.5, 3}},
      {"smma 2", vi::internal::smma(Series{2, 4, 6}, 2), {NaN, 3, 4.5}},
      {"moving_std 3", vi::internal::moving_std(Series{1, 2, 3}, 3), {NaN, NaN, s23}},
      {"moving_std 1", vi::internal::moving_std(Series{1, 2, NaN}, 1), {0, 0, NaN}},
      {"moving_sum 2", vi::internal::moving_sum(Series{1, 2, 3, 4}, 2), {1, 3, 5, 7}},
      {"moving_sum 0", vi::internal::moving_sum(Series{1, 2, Inf, 4}, 0), {0, 0, NaN, NaN}},
      {"moving_sum above n", vi::internal::moving_sum(Series{1, 2, 3}, 7), {1, 3, 6}},
      {"moving_sum nan", vi::internal::moving_sum(Series{1, NaN, 3}, 1), {1, NaN, NaN}},
      {"rolling_max", vi::utils::rolling_max(Series{1, NaN, 3}, 2), {NaN, 1, 3}},
      {"rolling_max all nan", vi::utils::rolling_max(Series{1, NaN, NaN}, 2), {NaN, 1, -Inf}},
      {"rolling_min all nan", vi::utils::rolling_min(Series{NaN, NaN, 2}, 2), {NaN, Inf, 2}},
      {"moving_max 2", vi::trend::moving_max(Series{3, 1, 2}, 2), {3, 3, 2}},
      {"moving_max nan", vi::trend::moving_max(Series{1, NaN, 2}, 3), {1, NaN, 2}},
      {"moving_min above n", vi::trend::moving_min(Series{3, 1, 2}, 10), {3, 1, 1}},
      {"moving_max 0", vi::trend::moving_max(Series{3, NaN, 2}, 0), {3, NaN, 2}},
      {"true_range one bar", vi::internal::true_range(Series{5}, Series{7}, Series{6}), {-2}},
      {"true_range", vi::internal::true_range(Series{10, 12, 9, 11}, Series{8, 11, 7, 10}, Series{9, 11.5, 8, 10}),
       {2, 3, 4.5, 3}},
      {"true_range nan close", vi::internal::true_range(Series{10, 12}, Series{8, 11}, Series{NaN, 0}), {2, 1}},
      {"true_range nan bar", vi::internal::true_range(Series{NaN, NaN}, Series{8, 11}, Series{9, 0}), {NaN, 0}},
      {"true_range short lows", vi::internal::true_range(Series{1, 2}, Series{1}, Series{1, 2}), {}},
      {"nan_vec", vi::internal::nan_vec(2), {NaN, NaN}},
  };
  // Every case is compared exactly, signs and NaN positions included.
  for (const auto& c : cases) expect_same(c.got, c.want, c.what);
}

// A fixed seed keeps the 200000-value spiky walk the same from run to run, so a failure can be
// reproduced.
TEST(OscPrimitives, RestartedMovingSumsMatchFreshWindowSumsOnLongSeries) {
  std::mt19937_64 rng(43);
  const Series v = osc_test::spiky_walk(rng, 200000);
  // Period 1, a mid-size period and a long one, each checked over the whole walk so that error
  // carried along the series would show.
  for (std::size_t p : {1u, 20u, 2500u}) {
    Series want(v.size(), NaN);
    for (std::size_t i = p - 1; i < v.size(); ++i) {
      double s = 0.0;
      for (std::size_t j = i + 1 - p; j <= i; ++j) s += v[j];
      want[i] = s / static_cast<double>(p);
    }
    // The tolerance is relative to the largest value in each window, since the mean can cancel
    // digits of the spikes it contains.
    osc_test::expect_near_fresh(vi::internal::sma(v, p), want, v, p, 1e-12, "p=" + std::to_string(p));
  }
}

// Every primitive must return an output as long as its input, whatever the period.
TEST(OscPrimitives, PeriodEdgesKeepTheInputLength) {
  const Series v = {4, 1, 3, 2, 5};
  for (const auto& [name, f] : single_series_primitives()) {
    // Empty input gives empty output for both a normal period and period 0.
    EXPECT_TRUE(f(Series{}, 3).empty()) << name;
    EXPECT_TRUE(f(Series{}, 0).empty()) << name;
    for (std::size_t p : {std::size_t{0}, std::size_t{1}, v.size(), v.size() + 1, kHugePeriod})
      EXPECT_EQ(f(v, p).size(), v.size()) << name << " period " << p;
  }
  // Windows beyond the series: full-window primitives give nothing, the
  // expanding ones run from the start.
  for (const char* name : {"sma", "ema", "smma", "moving_std", "rolling_max", "rolling_min"})
    expect_same(primitive(name)(v, kHugePeriod), Series(5, NaN), name);
  // moving_max with a huge period is the running maximum from bar 0: 4, 4, 4, 4, 5.
  expect_same(vi::trend::moving_max(v, kHugePeriod), {4, 4, 4, 4, 5}, "moving_max huge");
  // moving_sum with a huge period is the running sum: 4, 5, 8, 10, 15.
  expect_same(vi::internal::moving_sum(v, kHugePeriod), {4, 5, 8, 10, 15}, "moving_sum huge");
  // rma with a huge period never leaves its running-mean start: 4, 5 / 2, 8 / 3, 10 / 4, 15 / 5.
  expect_same(vi::trend::rma(v, kHugePeriod), {4, 2.5, 8.0 / 3.0, 2.5, 3}, "rma huge");
  // Period 1 is the identity for the averages and the extremes.
  for (const char* name : {"sma", "ema", "smma", "rma", "moving_sum", "rolling_max", "moving_min"})
    expect_same(primitive(name)(v, 1), v, name);
}

// Forty random rounds with a fixed seed, lengths from 1 to 300.
TEST(OscPrimitives, WindowExtremesMatchTheScanExactly) {
  std::mt19937_64 rng(7);
  for (int round = 0; round < 40; ++round) {
    const std::size_t n = 1 + rng() % 300;
    Series v = random_walk(rng, n, 0.0, 1.0);
    // Coarse values make ties, signed zeros among them.
    for (double& x : v) x = std::round(x);
    // Zeros get a random sign, so with exact comparison the primitives must keep the same one of
    // two equal zeros as the scan, which keeps the first.
    for (double& x : v)
      if (x == 0.0 && rng() % 2) x = -0.0;
    // Every third round gets NaN on about 40 % of the values, the others about 8 %, plus
    // infinities in both cases.
    sprinkle(rng, v, round % 3 == 0 ? 0.4 : 0.08, true);
    // The random width runs up to n + 2, so some windows are longer than the series and must give
    // the all-NaN or expanding results of the scans.
    for (std::size_t w : {std::size_t{1}, std::size_t{2}, std::size_t{5}, 1 + rng() % (n + 2), n}) {
      const std::string at = " n=" + std::to_string(n) + " w=" + std::to_string(w);
      expect_same(vi::utils::rolling_max(v, w), naive_rolling<std::greater<double>>(v, w, -Inf), "rolling_max" + at);
      expect_same(vi::utils::rolling_min(v, w), naive_rolling<std::less<double>>(v, w, Inf), "rolling_min" + at);
      expect_same(vi::trend::moving_max(v, w), naive_moving<std::greater<double>>(v, w), "moving_max" + at);
      expect_same(vi::trend::moving_min(v, w), naive_moving<std::less<double>>(v, w), "moving_min" + at);
    }
  }
}

// Random walks around 100, every other round with some NaN and infinities, checked against the
// Welford scan within 1e-12 relative to max(1, |want|).
TEST(OscPrimitives, MovingStdFollowsTheWindowDefinition) {
  std::mt19937_64 rng(11);
  for (int round = 0; round < 30; ++round) {
    const std::size_t n = 1 + rng() % 400;
    Series v = random_walk(rng, n, 100.0, 1.0);
    if (round % 2) sprinkle(rng, v, 0.03, true);
    for (std::size_t p : {std::size_t{1}, std::size_t{2}, std::size_t{14}, 1 + rng() % (n + 1), n}) {
      const std::string at = "n=" + std::to_string(n) + " p=" + std::to_string(p);
      expect_series(vi::internal::moving_std(v, p), naive_std(v, p), 1e-12, at);
    }
  }
}

TEST(OscPrimitives, MovingStdStaysAccurateOnHighPricesWithSmallMoves) {
  // Level shifts far larger than the moves inside a window, on a high price
  // level: the deviations must come from the window, not from the history.
  // The window's own running mean is good to some 1e-8 here; plain sums of
  // squares would lose every digit.
  std::mt19937_64 rng(3);
  const std::size_t n = 5000;
  Series v = random_walk(rng, n, 1e5, 1e-3);
  // From bar 1000 on, each further thousand bars adds another 500, so later values sit on a stack
  // of jumps much larger than the 1e-3 steps.
  for (std::size_t i = 1000; i < n; i += 1000)
    for (std::size_t j = i; j < n; ++j) v[j] += 500.0;
  for (std::size_t p : {std::size_t{20}, std::size_t{250}}) {
    const Series got = vi::internal::moving_std(v, p);
    for (std::size_t i = p - 1; i < n; ++i) {
      // The reference takes two passes in long double: first the mean, then the squared deviations
      // from it.
      long double m = 0, s = 0;
      for (std::size_t k = i + 1 - p; k <= i; ++k) m += v[k];
      m /= p;
      for (std::size_t k = i + 1 - p; k <= i; ++k) s += (v[k] - m) * (v[k] - m);
      const double want = static_cast<double>(std::sqrt(s / p));
      // A relative tolerance of 1e-7 of the expected deviation.
      ASSERT_NEAR(got[i], want, 1e-7 * want) << "p=" << p << " at " << i;
    }
  }
}

TEST(OscPrimitives, MovingStdOfFlatWindowsIsExactlyZero) {
  // Flat stretches after jumps and after non-finite values.
  Series v;
  // Four flat stretches of 30 values each, 120 values in all.
  for (double level : {1e5 + 0.1, 3.3, -7.25e-3, 1e5 + 0.1})
    for (int i = 0; i < 30; ++i) v.push_back(level);
  // The infinity goes in first; inserting the NaN at 40 afterwards shifts it to index 71, so the
  // order of the two inserts decides where the infinity ends up.
  v.insert(v.begin() + 70, Inf);
  v.insert(v.begin() + 40, NaN);
  for (std::size_t p : {std::size_t{5}, std::size_t{10}}) {
    const Series got = vi::internal::moving_std(v, p);
    const Series want = naive_std(v, p);
    for (std::size_t i = 0; i < v.size(); ++i) {
      // Only slots where the scan gives exactly 0 or NaN are checked; a flat window must yield an
      // exact 0.0, not a tiny residue left over from earlier values.
      if (want[i] == 0.0) {
        EXPECT_EQ(got[i], 0.0) << "p=" << p << " at " << i;
      } else if (std::isnan(want[i])) {
        EXPECT_TRUE(std::isnan(got[i])) << "p=" << p << " at " << i;
      }
    }
  }
}
