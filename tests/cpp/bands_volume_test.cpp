/*
 * Checks the volume indicators (Chaikin money flow, ease of movement, force index, MFI, OBV,
 * volume price trend, negative volume index, volume surge, VWAP and the volume profile) against
 * small series whose expected values are worked by hand. Each test feeds hand-built high, low,
 * close and volume series and compares the whole output through expect. Edge cases include
 * mismatched lengths, zero periods, zero volume, NaN bounds and windows that are not yet full.
 * Volume profiles go through the profile helper, which also asserts that the call succeeded.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "osc_support.hpp"
#include "indicators/volume/flow.hpp"
#include "indicators/volume/volume_profile.hpp"
#include "indicators/volume/vwap.hpp"

namespace vol = velmoric::indicators::volume;
using osc_test::Inf;
using osc_test::NaN;
using velmoric::indicators::Series;

namespace {

// Passes an empty label, so each check reads as got, want and tolerance.
void expect(const Series& got, const Series& want, double tol) { osc_test::expect_series(got, want, tol, ""); }

}  // namespace

// Mismatched lengths and zero periods give an empty Series, not an error. Here a has 3 bars and b
// has 2.
TEST(BandsVolumeFlow, UnusableInputsGiveEmptyVectors) {
  const Series a{1, 2, 3}, b{1, 2};
  EXPECT_TRUE(vol::chaikin_money_flow(a, a, a, b, 2).empty());
  EXPECT_TRUE(vol::chaikin_money_flow(a, a, a, a, 0).empty());
  EXPECT_TRUE(vol::ease_of_movement(a, b, a, 2).empty());
  EXPECT_TRUE(vol::ease_of_movement(a, a, a, 0).empty());
  EXPECT_TRUE(vol::force_index(a, b).empty());
  // The period is spelled 0u so the unsigned period overload is chosen.
  EXPECT_TRUE(vol::force_index(a, a, 0u).empty());
  EXPECT_TRUE(vol::mfi(a, a, b, a).empty());
  // obv and volume_price_trend share the (close, volume) signature, so one loop checks both for
  // mismatched and for empty input.
  for (const auto& f : {vol::obv, vol::volume_price_trend}) {
    EXPECT_TRUE(f(a, b).empty());
    EXPECT_TRUE(f(Series{}, Series{}).empty());
  }
  EXPECT_TRUE(vol::negative_volume_index(Series{}, Series{}).empty());
}

TEST(BandsVolumeFlow, ChaikinMoneyFlowOverPartialWindows) {
  // The multiplier is ((c - l) - (h - c)) / (h - l). For bar 0 that is (1.5 - 0.5) / 2 = 0.5, and
  // for bar 4 it is (0 - 2) / 2 = -1.
  const Series h{10, 12, 11, 13, 14}, l{8, 9, 11, 10, 12}, c{9.5, 11, 11, 12.5, 12}, v{100, 200, 50, 0, 300};
  const Series got = vol::chaikin_money_flow(h, l, c, v, 3);
  // Bar 2 has no range: multiplier 0, yet its volume counts.
  const double m[] = {0.5, 1.0 / 3, 0.0, 2.0 / 3, -1.0};
  // Leading windows are partial: bar i sums bars max(0, i - 2) through i, so bars 0 and 1 average
  // only the bars that exist.
  for (std::size_t i = 0; i < 5; ++i) {
    double flow = 0, vs = 0;
    for (std::size_t j = i >= 2 ? i - 2 : 0; j <= i; ++j) flow += m[j] * v[j], vs += v[j];
    EXPECT_NEAR(got[i], flow / vs, 1e-15) << i;
  }
  // With period 1, bar 3 has zero volume, and its 0 / 0 case must come out as 0, not NaN.
  expect(vol::chaikin_money_flow(h, l, c, v, 1), {0.5, 1.0 / 3, 0, 0, -1}, 1e-15);

  // Windows of zero volume after large ones are exactly 0; a NaN leaves the
  // window again.
  const Series flat_h(6, 2), flat_l(6, 1), flat_c{1.5, 2, 2, 2, 2, 2};
  // The range is always 1, so close 1.5 gives multiplier 0 and close 2 gives multiplier 1. The 1e9
  // volume leaves the period-2 window after bar 1.
  const Series flat_v{1e9, 0.1, 0, 0, NaN, 7};
  const Series got2 = vol::chaikin_money_flow(flat_h, flat_l, flat_c, flat_v, 2);
  // Bar 2 gives (0.1 * 1 + 0 * 1) / 0.1 = 1. Bars 4 and 5 both hold the NaN volume of bar 4, so
  // both are NaN.
  expect(got2, {0, 0.1 / (1e9 + 0.1), 1, 0, NaN, NaN}, 1e-15);
  // Exact equality: the window with volumes 0, 0 must give a clean 0, with nothing left over from
  // the earlier 1e9.
  EXPECT_EQ(got2[3], 0.0);
  // With period 1, bar 5 no longer sees the NaN and returns to its own multiplier of 1.
  expect(vol::chaikin_money_flow(flat_h, flat_l, flat_c, flat_v, 1), {0, 1, 0, 0, NaN, 1}, 1e-15);
}

TEST(BandsVolumeFlow, FirstBarHasNoMove) {
  const Series h{10, 12, 11}, l{8, 10, 8}, c{9, 11, 10}, v{2e8, 1e8, 3e8};
  // box = volume / 1e8 / range; raw = midpoint move / box.
  expect(vol::ease_of_movement(h, l, v, 1), {0, 2.0 / (1.0 / 2), -1.5 / (3.0 / 3)}, 1e-15);
  // Period 2 averages the raw values, counting bar 0 as 0: (0 + 4) / 2 = 2 and (4 - 1.5) / 2 =
  // 1.25.
  expect(vol::ease_of_movement(h, l, v, 2), {NaN, 2, 1.25}, 1e-15);
  // The raw force is the close change times volume: (11 - 9) * 1e8 and (10 - 11) * 3e8.
  expect(vol::force_index(c, v, 1u), {0, 2 * 1e8, -1 * 3e8}, 0);
  // Bar 1 starts from the mean of raw values 0 and 2e8. Bar 2 then weights the new raw value -3e8
  // by 2 / (2 + 1) and the previous 1e8 by 1 / 3.
  expect(vol::force_index(c, v, 2u), {NaN, 1e8, -3e8 * 2.0 / 3 + 1e8 / 3}, 1e-15);
}

TEST(BandsVolumeFlow, MoneyFlowIndex) {
  const Series h{11, 12, 11, 13}, l{9, 10, 9, 11}, c{10, 11, 10, 12}, v{1, 2, 3, 4};
  const Series got = vol::mfi(h, l, c, v, vol::MFIConfig{2u, {}});
  // Typical prices 10, 11, 10, 12: flows 10, 22, -30, 48.
  expect(got, {100, 100, 100 - 100 / (1 + 22.0 / 30), 100 - 100 / (1 + 48.0 / 30)}, 1e-13);
  // Here the closes equal the typical prices, so the "close" source must reproduce the default
  // output exactly.
  expect(vol::mfi(h, l, c, v, vol::MFIConfig{2u, std::string("close")}), got, 0);
  // With flat prices, bar 0 (volume 0) gives 0, and the later bars give 100.
  expect(vol::mfi(Series(3, 5), Series(3, 5), Series(3, 5), Series{0, 1, 1}), {0, 100, 100}, 0);
  // Unlike Chaikin money flow, a zero MFI period returns zeros of full length rather than an empty
  // vector.
  expect(vol::mfi(h, l, c, v, vol::MFIConfig{0u, {}}), Series(4, 0), 0);
}

TEST(BandsVolumeFlow, RunningTotals) {
  // The total starts at 0, adds 20 on the rise, holds on the equal close, and subtracts 40 on the
  // fall.
  expect(vol::obv(Series{1, 2, 2, 1}, Series{10, 20, 30, 40}), {0, 20, 20, -20}, 0);
  // A NaN close makes both comparisons, into bar 1 and out of it, neither up nor down, so the
  // total holds at 0.
  expect(vol::obv(Series{1, NaN, 2}, Series{10, 20, 30}), {0, 0, 0}, 0);
  // Bar 2 adds 20 * (9.9 - 11) / 11 = -2 to the previous 1.
  expect(vol::volume_price_trend(Series{10, 11, 9.9}, Series{5, 10, 20}), {0, 1, 1 - 0.1 * 20}, 1e-14);
  // Equal or lower volume follows the price; higher volume holds.
  expect(vol::negative_volume_index(Series{10, 11, 12, 6}, Series{5, 5, 9, 1}, 100.0), {100, 110, 110, 55}, 1e-13);
  // Without an explicit start the index begins at 1000.
  EXPECT_EQ(vol::negative_volume_index(Series{10}, Series{5})[0], 1000.0);
}

TEST(BandsVolumeFlow, VolumeSurge) {
  // 19 bars are too few for the default config, which gives an empty vector.
  EXPECT_TRUE(vol::volume_surge(Series(19, 1.0)).empty());
  Series v(20, 1.0);
  v[19] = 30;
  const auto flags = vol::volume_surge(v);
  ASSERT_EQ(flags.size(), 20u);
  for (std::size_t i = 0; i < 19; ++i) EXPECT_FALSE(flags[i]) << i;
  EXPECT_TRUE(flags[19]);
  // Raising the second config value to 20 clears the flag that the spike of 30 raised.
  EXPECT_FALSE(vol::volume_surge(v, vol::VolumeSurgeConfig{{}, 20.0})[19]);
  // A zero first config value keeps the full length but flags nothing.
  EXPECT_EQ(vol::volume_surge(v, vol::VolumeSurgeConfig{0u, {}}), std::vector<bool>(20, false));
}

TEST(BandsVwap, RollingAndAnchoredSessions) {
  const Series h{11, 13, 12, 15}, l{9, 11, 10, 11}, c{10, 12, 11, 14}, v{1, 3, 2, 4};
  EXPECT_TRUE(vol::vwap(h, l, Series{1, 2}, v).empty());
  // Rolling over 2 bars with the close source, bar 2 is (12 * 3 + 11 * 2) / (3 + 2) = 58 / 5.
  expect(vol::vwap(h, l, c, v, vol::VWAPConfig{2u, {}, {}, {}}), {10, 11.5, 58.0 / 5, 78.0 / 6}, 1e-15);
  // Only exactly "hlc3" selects the typical price.
  const Series hlc3 = vol::vwap(h, l, c, v, vol::VWAPConfig{1u, std::string("hlc3"), {}, {}});
  // Period 1 returns the typical price itself, for example (15 + 11 + 14) / 3 = 40 / 3 on bar 3.
  expect(hlc3, {10, 12, 11, 40.0 / 3}, 1e-14);
  for (const char* other : {"HLC3", "typical"})
    expect(vol::vwap(h, l, c, v, vol::VWAPConfig{1u, std::string(other), {}, {}}), c, 1e-15);

  const Series sessions = vol::vwap(h, l, c, v, vol::VWAPConfig{{}, {}, true, 2u});
  // Anchored sessions of 2 bars restart the sums at bar 2, so bar 2 is just its own close, 11.
  expect(sessions, {10, 11.5, 11, (11 * 2 + 14 * 4) / 6.0}, 1e-14);
  const Series whole = vol::vwap(h, l, c, v, vol::VWAPConfig{{}, {}, true, 100u});
  // A session longer than the data accumulates from bar 0: (10 + 36 + 22 + 56) / 10 on bar 3.
  expect(whole, {10, 11.5, 68.0 / 6, 124.0 / 10}, 1e-14);
  expect(vol::vwap(h, l, c, v, vol::VWAPConfig{{}, {}, true, {}}), whole, 0);
  // Bars with zero volume give 0, not 0 / 0.
  expect(vol::vwap(h, l, c, Series{0, 0, 2, 0}, vol::VWAPConfig{1u, {}, {}, {}}), {0, 0, 11, 0}, 0);
  expect(vol::vwap(h, l, c, v, vol::VWAPConfig{0u, {}, {}, {}}), Series(4, 0), 0);
}

namespace {

// Asserts success but still returns an empty default result on failure, so the test can go on.
vol::VolumeProfileResult profile(const Series& h, const Series& l, const Series& v, std::uint32_t bins) {
  auto r = vol::volume_profile(h, l, v, bins);
  EXPECT_TRUE(r.has_value());
  return r ? *r : vol::VolumeProfileResult{};
}

}  // namespace

TEST(BandsVolumeProfile, FlatAndEmptyProfiles) {
  // A bar with no range yields one level at its price that holds all its volume, even though 50
  // bins were asked for.
  const auto one = profile(Series{5}, Series{5}, Series{7}, 50);
  expect(one.price_levels, {5}, 0);
  expect(one.volumes, {7}, 0);
  EXPECT_EQ(one.point_of_control, 5);
  EXPECT_EQ(one.low_volume_node, 5);
  // Empty input, mismatched lengths and zero bins all count as success, yet give empty levels and
  // a point of control of 0.
  for (const auto& p : {profile(Series{}, Series{}, Series{}, 5), profile(Series{1, 2}, Series{1}, Series{1, 2}, 5),
                        profile(Series{10}, Series{0}, Series{1}, 0)}) {
    EXPECT_TRUE(p.price_levels.empty() && p.volumes.empty());
    EXPECT_EQ(p.point_of_control, 0.0);
  }
  // The range 0 to 10 still gets its 4 bins, but with no volume every node reports 0.
  const auto zero = profile(Series{10, 4}, Series{0, 2}, Series{0, 0}, 4);
  expect(zero.volumes, Series(4, 0), 0);
  EXPECT_TRUE(zero.point_of_control == 0 && zero.high_volume_node == 0 && zero.low_volume_node == 0);
}

TEST(BandsVolumeProfile, SpreadsEachBarsWholeVolume) {
  const auto halves = profile(Series{10}, Series{0}, Series{8}, 2);
  // The levels are the lower bin edges, and the volume of 8 splits evenly across the two bins.
  expect(halves.price_levels, {0, 5}, 0);
  expect(halves.volumes, {4, 4}, 0);

  // The top bar reaches the last bin's upper edge; a bar with its low above
  // its high, and bars with NaN bounds, add nothing.
  const Series h{10, 4, 9, 3, NaN, 7}, l{0, 2, 8, 6, 1, NaN}, v{10, 6, 5, 100, 100, 100};
  const auto p = profile(h, l, v, 5);
  expect(p.price_levels, {0, 2, 4, 6, 8}, 1e-15);
  expect(p.volumes, {2, 2 + 3, 2 + 3, 2, 2 + 5}, 1e-15);
  EXPECT_EQ(p.point_of_control, 8);
  EXPECT_EQ(p.high_volume_node, 8);
  // Bins 0 and 3 tie at 2, and the lower level, 0, is reported.
  EXPECT_EQ(p.low_volume_node, 0);

  // Against bin-by-bin addition, with the total conserved.
  std::mt19937_64 rng(8);
  std::uniform_real_distribution<double> u(0, 1);
  const std::size_t n = 500, bins = 37;
  Series hi(n), lo(n), vs(n);
  for (std::size_t i = 0; i < n; ++i) {
    lo[i] = 100 + 50 * u(rng);
    // Multiplying two uniforms keeps most bars narrow, so many fall within a single bin.
    hi[i] = lo[i] + 10 * u(rng) * u(rng);
    vs[i] = std::floor(1e6 * u(rng));
  }
  const auto got = profile(hi, lo, vs, bins);
  const double min_lo = *std::min_element(lo.begin(), lo.end()), max_hi = *std::max_element(hi.begin(), hi.end());
  const double step = (max_hi - min_lo) / bins;
  Series want(bins, 0.0);
  double total = 0;
  for (std::size_t i = 0; i < n; ++i) {
    // Clamping sends max_hi, which lands exactly on the top edge, into the last bin.
    auto bin = [&](double x) { return std::min<std::size_t>(bins - 1, static_cast<std::size_t>(std::floor((x - min_lo) / step))); };
    // Each bar splits its volume evenly over every bin from its low's bin to its high's bin,
    // inclusive.
    for (std::size_t k = bin(lo[i]); k <= bin(hi[i]); ++k) want[k] += vs[i] / static_cast<double>(bin(hi[i]) - bin(lo[i]) + 1);
    total += vs[i];
  }
  expect(got.volumes, want, 1e-12);
  double sum = 0;
  for (double x : got.volumes) sum += x;
  // The tolerance is relative to the total, which is near 2.5e8 for 500 volumes below 1e6.
  EXPECT_NEAR(sum, total, 1e-9 * total);
}

TEST(BandsVolumeProfile, ImpossibleBinCountIsAnError) {
  // A bin count of 4294967295 is the one case that returns no value at all.
  EXPECT_FALSE(vol::volume_profile(Series{10, 20}, Series{0, 5}, Series{1, 1}, 4294967295u).has_value());
  const auto p = profile(Series{10, 20}, Series{0, 5}, Series{1, 1}, 1);
  expect(p.volumes, {2}, 0);
}
