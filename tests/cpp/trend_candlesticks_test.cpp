/*
 * Checks the candlestick detectors through one name-keyed table, comparing each output series,
 * where 1 marks a bullish match, −1 a bearish one and 0 none. Bars keeps the open, high, low and
 * close columns in step, run looks a detector up by name and fails the test if the name is unknown
 * or the detector returns an error, and marks builds expected series. The tests cover input checks
 * shared by every detector, then hand-built bars placed near each pattern's thresholds.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <tuple>

#include "indicators/patterns/candlesticks.hpp"
#include "indicators/patterns/engulfing.hpp"
#include "trend_test_support.hpp"

using namespace trend_test;
namespace cs = velmoric::indicators::patterns::candlesticks;
namespace en = velmoric::indicators::patterns::engulfing;

namespace {

// Passed for each optional setting, leaving the detector's default in place.
constexpr std::nullopt_t none = std::nullopt;

// Four parallel columns; add appends to all four, so they keep one length.
struct Bars {
  Series o, h, l, c;
  void add(double open, double high, double low, double close) {
    o.push_back(open), h.push_back(high), l.push_back(low), c.push_back(close);
  }
};

using Detector = std::function<vi::Result<Series>(In, In, In, In)>;

// Every detector in each of its modes.
const std::vector<std::pair<std::string, Detector>>& detectors() {
  // Built once, on the first call; each entry fixes a detector's mode flags and leaves its options
  // at their defaults, while the engulfing functions already take exactly the four series.
  static const std::vector<std::pair<std::string, Detector>> all = {
      {"hammer", [](In o, In h, In l, In c) { return cs::hammer_like(o, h, l, c, none, none, none, true, true); }},
      {"shooting_star", [](In o, In h, In l, In c) { return cs::hammer_like(o, h, l, c, none, none, none, false, false); }},
      {"bullish_harami", [](In o, In h, In l, In c) { return cs::harami(o, h, l, c, none, true); }},
      {"bearish_harami", [](In o, In h, In l, In c) { return cs::harami(o, h, l, c, none, false); }},
      {"piercing_line", [](In o, In h, In l, In c) { return cs::piercing_dark_cloud(o, h, l, c, true); }},
      {"dark_cloud_cover", [](In o, In h, In l, In c) { return cs::piercing_dark_cloud(o, h, l, c, false); }},
      {"tweezer_bottom", [](In o, In h, In l, In c) { return cs::tweezer(o, h, l, c, none, true); }},
      {"tweezer_top", [](In o, In h, In l, In c) { return cs::tweezer(o, h, l, c, none, false); }},
      {"soldiers", [](In o, In h, In l, In c) { return cs::three_soldiers_crows(o, h, l, c, none, true); }},
      {"crows", [](In o, In h, In l, In c) { return cs::three_soldiers_crows(o, h, l, c, none, false); }},
      {"inside_up", [](In o, In h, In l, In c) { return cs::three_inside(o, h, l, c, none, true); }},
      {"inside_down", [](In o, In h, In l, In c) { return cs::three_inside(o, h, l, c, none, false); }},
      {"outside_up", [](In o, In h, In l, In c) { return cs::three_outside(o, h, l, c, none, true); }},
      {"outside_down", [](In o, In h, In l, In c) { return cs::three_outside(o, h, l, c, none, false); }},
      {"abandoned_baby", [](In o, In h, In l, In c) { return cs::abandoned_baby(o, h, l, c, none, none); }},
      {"bullish_engulfing", en::bullish_engulfing},
      {"bearish_engulfing", en::bearish_engulfing},
  };
  return all;
}

// Linear search by name; a detector error is recorded as a test failure and yields an empty
// series, and an unknown name is reported through ADD_FAILURE.
Series run(const std::string& name, const Bars& b) {
  for (const auto& [n, f] : detectors())
    if (n == name) {
      auto r = f(b.o, b.h, b.l, b.c);
      EXPECT_TRUE(r.has_value()) << name;
      return r ? *r : Series{};
    }
  ADD_FAILURE() << name;
  return {};
}

// Zeros except at the given indices; marks(7, {{6, 1.0}}) is six zeros and then 1.
Series marks(std::size_t n, std::initializer_list<std::pair<std::size_t, double>> at) {
  Series out(n, 0.0);
  for (auto [i, v] : at) out[i] = v;
  return out;
}

}  // namespace

TEST(TrendCandlesticks, LengthMismatchAgainstTheOpensAndShortInput) {
  const Series four(4, 1.0), three(3, 1.0);
  for (const auto& [name, f] : detectors()) {
    // Lengths are compared against the opens, so a short highs array is reported as index 1 and a
    // short closes array as index 3.
    EXPECT_EQ(error_of(f(four, three, four, four)),
              "Arrays must have equal length: Array at index 1 has length 3, expected 4")
        << name;
    EXPECT_EQ(error_of(f(four, four, four, three)),
              "Arrays must have equal length: Array at index 3 has length 3, expected 4")
        << name;
    // A single bar and an empty input both succeed, with no mark.
    expect_series(*f(Series{1}, Series{2}, Series{0}, Series{1.5}), {0}, 0.0, name);
    EXPECT_TRUE(f(Series{}, Series{}, Series{}, Series{})->empty()) << name;
  }
}

TEST(TrendCandlesticks, IdenticalBarsMatchNoTwoBarPattern) {
  Bars b;
  // Six copies of one bullish bar, so no bar can lie inside, engulf, or open beyond its neighbour.
  for (int i = 0; i < 6; ++i) b.add(10, 12, 8, 11);
  for (const char* name : {"bullish_harami", "bearish_harami", "piercing_line", "dark_cloud_cover", "bullish_engulfing",
                           "bearish_engulfing"})
    expect_series(run(name, b), Series(6, 0.0), 0.0, name);
}

TEST(TrendCandlesticks, HammerFamilyNeedsShapeAndPriorTrend) {
  Bars falling, rising;
  for (int i = 0; i < 6; ++i) {
    // Flat bars with open equal to close, stepping down by 1 from 20 or up by 1 from 10, set the
    // prior trend.
    falling.add(20 - i, 21 - i, 19 - i, 20 - i);
    rising.add(10 + i, 11 + i, 9 + i, 10 + i);
  }
  // Small body near the top, lower shadow over three times the body.
  for (Bars* b : {&falling, &rising}) b->add(10, 10.4, 9, 10.3);
  // Only the last bar is marked, and only after the falling run.
  expect_series(run("hammer", falling), marks(7, {{6, 1.0}}));
  expect_series(run("hammer", rising), Series(7, 0.0));
  // With the first flag false and the second true, the same shape after the rise is marked −1.
  EXPECT_EQ(cs::hammer_like(rising.o, rising.h, rising.l, rising.c, none, none, none, false, true)->back(), -1.0);
  EXPECT_EQ(run("shooting_star", rising).back(), 0.0);  // its long shadow is the lower one
  // The trend window must fit before the bar: with 6 trend bars bar 6 cannot be marked.
  EXPECT_EQ(cs::hammer_like(falling.o, falling.h, falling.l, falling.c, none, none, 6u, true, true)->back(), 0.0);
  // The largest uint32 trend period marks nothing and must not read before bar 0.
  expect_series(*cs::hammer_like(falling.o, falling.h, falling.l, falling.c, none, none, 4294967295u, true, true),
                Series(7, 0.0));

  // Body ratio 0.3 is inclusive: range 10 with a body of 3 passes, of 3.01 not.
  for (auto [close, low, want] : {std::tuple{13.0, 3.0, 1.0}, std::tuple{13.01, 3.01, 0.0}}) {
    Bars b = falling;
    // High equals close, so the upper shadow is 0 and the lower shadow (7 or 6.99) is far beyond
    // three bodies; only the body ratio decides.
    b.o.back() = 10, b.h.back() = close, b.l.back() = low, b.c.back() = close;
    EXPECT_EQ(run("hammer", b).back(), want) << close;
  }
}

TEST(TrendCandlesticks, TwoBarReversals) {
  Bars harami;  // bearish bar, then a small bullish body inside it
  harami.add(12, 12.5, 7.5, 8);
  harami.add(9, 10.5, 8.5, 10);
  // Bar 1's body from 9 to 10 lies inside bar 0's 8 to 12 and is bullish, so only the bullish form
  // marks it.
  expect_series(run("bullish_harami", harami), {0, 1});
  expect_series(run("bearish_harami", harami), {0, 0});

  Bars piercing;  // opens below the bearish bar's low, closes past its midpoint
  piercing.add(10, 10.5, 7.5, 8);
  // Opens at 7, below the 7.5 low, and closes at 9.5, above the 9 midpoint of the 10 to 8 body.
  piercing.add(7, 9.8, 6.9, 9.5);
  expect_series(run("piercing_line", piercing), {0, 1});
  Bars dark;
  dark.add(8, 10.5, 7.5, 10);
  // The mirror case: it opens at 11, above the 10.5 high, and closes at 8.5, below the 9 midpoint.
  dark.add(11, 11.1, 8.4, 8.5);
  expect_series(run("dark_cloud_cover", dark), {0, -1});

  Bars engulf;
  engulf.add(10, 10.5, 8.5, 9);
  engulf.add(8.5, 11.5, 8, 11);
  // Bar 1's body from 8.5 to 11 engulfs bar 0's 9 to 10, and bar 2's 11.5 to 8 engulfs bar 1's.
  engulf.add(11.5, 12, 8, 8);
  expect_series(run("bullish_engulfing", engulf), {0, 1, 0});
  expect_series(run("bearish_engulfing", engulf), {0, 0, -1});
  // A NaN or Inf close is no error for the engulfing detectors; it only stops the match at bar 1.
  for (double bad : {NaN, Inf}) {
    Bars b = engulf;
    b.c[1] = bad;
    EXPECT_EQ(run("bullish_engulfing", b)[1], 0.0) << bad;
  }
}

TEST(TrendCandlesticks, TweezerComparesNeighbouringExtremes) {
  Bars b;
  for (double c : {20.0, 19.0, 18.0, 15.0, 16.0}) b.add(c, c + 1, c - 1, c);
  b.l[4] = b.l[3] * 1.0005;  // within the default tolerance of 0.001
  expect_series(run("tweezer_bottom", b), marks(5, {{4, 1.0}}));
  expect_series(run("tweezer_top", b), Series(5, 0.0));
  // A NaN low fails the comparison, so nothing is marked.
  b.l[4] = NaN;
  expect_series(run("tweezer_bottom", b), Series(5, 0.0));
  Bars four = b;
  // Dropping the last bar removes the second bar of the pair.
  for (Series* s : {&four.o, &four.h, &four.l, &four.c}) s->pop_back();
  expect_series(run("tweezer_bottom", four), Series(4, 0.0));
}

TEST(TrendCandlesticks, ThreeBarPatterns) {
  Bars soldiers;  // each opens inside the previous body and closes higher
  soldiers.add(10, 12.2, 9.9, 12);
  soldiers.add(11, 13.2, 10.9, 13);
  soldiers.add(12, 14.2, 11.9, 14);
  // All three bodies rise and each opens inside the previous body, so the third bar is marked.
  expect_series(run("soldiers", soldiers), {0, 0, 1});
  expect_series(run("crows", soldiers), {0, 0, 0});

  Bars inside_down;  // closes below the first close, though above the first open
  inside_down.add(10, 12.1, 9.9, 12);
  inside_down.add(11.5, 11.6, 10.4, 10.5);
  inside_down.add(11.8, 11.9, 10.9, 11);
  expect_series(run("inside_down", inside_down), {0, 0, -1});
  expect_series(run("inside_up", inside_down), {0, 0, 0});

  Bars outside_up;  // a bullish body engulfs the bearish one, then a higher close
  outside_up.add(11, 11.2, 9.8, 10);
  outside_up.add(9.5, 12.2, 9.4, 12);
  outside_up.add(12, 13.2, 11.9, 13);
  expect_series(run("outside_up", outside_up), {0, 0, 1});
  expect_series(run("outside_down", outside_up), {0, 0, 0});
}

TEST(TrendCandlesticks, AbandonedBabyMarksBothForms) {
  Bars b;
  b.add(12, 12.1, 9.9, 10);  // bearish
  b.add(9, 9.5, 8.5, 9.02);  // doji below the close
  b.add(10, 12.1, 9.9, 12);  // gaps up, bullish; also the first bar of the bearish form
  b.add(13, 13.5, 12.5, 13.02);
  b.add(12, 12.1, 9.9, 10);
  // The doji's 9.5 high sits below the 9.9 lows of bars 0 and 2, marking bar 2; bar 3's 12.5 low
  // sits above the 12.1 highs of bars 2 and 4, marking bar 4 as bearish.
  expect_series(run("abandoned_baby", b), {0, 0, 1, 0, -1});
  b.h[1] = b.l[1] = 9.0;  // a doji without range is none
  b.o[1] = b.c[1] = 9.0;
  EXPECT_EQ(run("abandoned_baby", b)[2], 0.0);
}
