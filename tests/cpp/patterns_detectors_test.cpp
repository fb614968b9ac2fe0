/*
 * Runs each chart-pattern detector on hand-built bar series from pattern_fixtures and checks which
 * bars it marks and with what value. Results are reduced to maps of nonzero marks, so one case
 * compares the whole set of marks; most cases alter one feature of a fixture (an edited bar, a
 * mirror, a scale, a shift or a cut) to place a threshold between a case that marks and one that
 * does not. A separate table runs all detectors through one signature, so length checks and
 * extreme counts are tested for each of them in the same way.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "indicators/patterns/break_of_structure.hpp"
#include "indicators/patterns/converging.hpp"
#include "indicators/patterns/curved.hpp"
#include "indicators/patterns/phases.hpp"
#include "indicators/patterns/tops_bottoms.hpp"
#include "pattern_fixtures.hpp"

namespace {

using namespace velmoric::indicators;
using namespace velmoric::pattern_fixtures;
using Marks = std::map<std::size_t, double>;

// A quiet NaN for editing single bars.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
// The largest 32-bit unsigned value, passed as counts and periods far beyond any series here.
constexpr std::uint32_t kMax = 4294967295u;

// Multiplies highs, lows and closes alike, so ratios stay and absolute slopes grow.
Bars scaled(const Bars& b, double f) {
  Bars s = b;
  for (Series* v : {&s.highs, &s.lows, &s.closes})
    for (double& x : *v) x *= f;
  return s;
}

// Adds the same amount to every price, so absolute distances stay and ratios change.
Bars shifted(const Bars& b, double d) {
  Bars s = b;
  for (Series* v : {&s.highs, &s.lows, &s.closes})
    for (double& x : *v) x += d;
  return s;
}

// Resizing to a smaller n keeps the first n bars of each series.
Bars truncated(Bars b, std::size_t n) {
  b.highs.resize(n);
  b.lows.resize(n);
  b.closes.resize(n);
  return b;
}

// Records a failed expectation with the error text when the detector fails, then returns no marks;
// also checks the output has one value per bar.
Marks marks_of(const Result<Series>& r, std::size_t n) {
  EXPECT_TRUE(r.has_value()) << (r ? "" : r.error().message());
  Marks m;
  if (!r) return m;
  EXPECT_EQ(r->size(), n);
  for (std::size_t i = 0; i < r->size(); ++i)
    if ((*r)[i] != 0.0) m[i] = (*r)[i];
  return m;
}

using Detector = std::function<Result<Series>(const Bars&)>;

struct Case {
  std::string name;
  Bars bars;
  Detector detect;
  Marks expected;
};

// std::map equality compares bars and values together; the case name tags any failure.
void run_cases(const std::vector<Case>& cases) {
  for (const auto& c : cases) EXPECT_EQ(marks_of(c.detect(c.bars), c.bars.size()), c.expected) << c.name;
}

// The bars come in by value, so the edit applies to a copy and the fixture passed in is left
// unchanged.
template <class F>
Bars edited(Bars b, F f) {
  f(b);
  return b;
}

// ---------------------------------------------------------------- structure

Result<Series> bos(const Bars& b, std::optional<std::uint32_t> k = std::nullopt,
                   std::optional<std::string_view> mode = std::nullopt,
                   std::optional<std::uint32_t> points = std::nullopt) {
  // Options left as std::nullopt leave the choice to the detector.
  return patterns::break_of_structure(b.highs, b.lows, b.closes, k, mode, points);
}

// A lone peak high of 5 at bar 3; closes 0 except `crossings`.
Bars lone_peak(std::size_t n, std::vector<std::pair<std::size_t, double>> crossings) {
  // Highs 1, lows -1 and closes 0 everywhere: bar 3 is the only swing, and only the listed closes
  // can cross its level of 5.
  Bars b{Series(n, 1.0), Series(n, -1.0), Series(n, 0.0)};
  b.highs[3] = 5;
  for (auto [bar, close] : crossings) b.closes[bar] = close;
  return b;
}

// Peaks at bars 4, 8 and 12 on the line 22 - x / 2, the close jumping from
// 12 to 15 at bar 16, where that line stands at 14 and the last peak at 16.
Bars falling_peaks() {
  Bars b{Series(18, 10.0), Series(18, 5.0), Series(18, 12.0)};
  b.highs[4] = 20;
  b.highs[8] = 18;
  b.highs[12] = 16;
  // Both last closes are 15: above the falling line's 14 but below the last peak's 16, so only the
  // trend-line mode can see a break.
  b.closes[16] = b.closes[17] = 15;
  return b;
}

// Lookaround 1: peaks at bars 2 and 6, troughs at 4 and 8, a close at bar 11.
Bars swings(double peak1, double peak2, double trough1, double trough2, double close11) {
  // Flat highs of 7 and lows of 6 with closes at 6.5, so only the edited bars form swings.
  Bars b{Series(13, 7.0), Series(13, 6.0), Series(13, 6.5)};
  b.highs[2] = peak1;
  b.highs[6] = peak2;
  b.lows[4] = trough1;
  b.lows[8] = trough2;
  b.closes[11] = close11;
  return b;
}

TEST(PatternsBreakOfStructure, MarksCrossingsOfConfirmedSwings) {
  // Lookaround 1, which the swings fixture is built for.
  const auto k1 = [](const Bars& b) { return bos(b, 1); };
  // The lone peak is marked when the close at bar 7 goes above 5, but not when it does so at bars
  // 5 or 6, and a close equal to 5 does not count; with the swings, the test expects 2 or -2 when
  // the close breaks against the order that both pairs of swings show, and 1 or -1 otherwise.
  run_cases({
      {"crossing once the peak is confirmed", lone_peak(12, {{7, 6}}), [](auto& b) { return bos(b); }, {{7, 1}}},
      {"crossing before confirmation", lone_peak(12, {{5, 6}, {6, 6}}), [](auto& b) { return bos(b); }, {}},
      {"close equal to the level", lone_peak(12, {{7, 5}, {8, 6}}), [](auto& b) { return bos(b); }, {{8, 1}}},
      {"8 bars are too few", lone_peak(8, {{7, 6}}), [](auto& b) { return bos(b); }, {}},
      {"9 bars are enough", lone_peak(9, {{7, 6}}), [](auto& b) { return bos(b); }, {{7, 1}}},
      {"NaN close", lone_peak(12, {{6, nan}, {7, 6}}), [](auto& b) { return bos(b); }, {}},
      {"NaN peak", edited(lone_peak(12, {{7, 6}}), [](Bars& b) { b.highs[3] = nan; }),
       [](auto& b) { return bos(b); }, {}},
      {"lower highs and lower lows", swings(10, 9, 5, 4, 9.5), k1, {{11, 2}}},
      {"higher highs", swings(9, 10, 5, 4, 10.5), k1, {{11, 1}}},
      {"higher highs and higher lows", swings(9, 10, 4, 5, 4.5), k1, {{11, -2}}},
      {"lower highs, bearish", swings(10, 9, 4, 5, 4.5), k1, {{11, -1}}},
  });
}

TEST(PatternsBreakOfStructure, ModesAndTrendLines) {
  // Three falling peaks, a close under the last peak and over the line through the peaks.
  const Bars b = falling_peaks();
  struct Mode {
    std::optional<std::string_view> mode;
    std::optional<std::uint32_t> points;
    Marks expected;
  };
  // The mode string is matched without regard to case, and an unknown or empty mode gives no marks
  // rather than an error; the points count must lie between 2 and the three peaks present.
  const std::vector<Mode> modes = {
      {std::nullopt, std::nullopt, {}},
      {"trendline", std::nullopt, {{16, 1}}},
      {"TrendLine", std::nullopt, {{16, 1}}},
      {"either", std::nullopt, {{16, 1}}},
      {"Either", 3, {{16, 1}}},
      {"diagonal", std::nullopt, {}},
      {"", std::nullopt, {}},
      {"trendline", 4, {}},  // only three peaks
      {"trendline", 1, {}},
      {"trendline", kMax, {}},
  };
  for (const auto& m : modes)
    EXPECT_EQ(marks_of(bos(b, std::nullopt, m.mode, m.points), b.size()), m.expected)
        << m.mode.value_or("(none)") << " " << m.points.value_or(0);
  // Fewer than two trend-line points silence the horizontal breaks as well.
  const Bars crossing = lone_peak(12, {{7, 6}});
  // One point leaves no line, and the test expects that to silence the horizontal level too; two
  // points let it mark.
  EXPECT_EQ(marks_of(bos(crossing, std::nullopt, "horizontal", 1), 12), Marks{});
  EXPECT_EQ(marks_of(bos(crossing, std::nullopt, "horizontal", 2), 12), (Marks{{7, 1}}));
}

// ---------------------------------------------------------------- tops and bottoms

Result<Series> double_bottom(const Bars& b) {
  // The fixtures carry no opens, so the bar count stands in as the first length, which the
  // detector compares with the others.
  return patterns::double_bottom(b.size(), b.highs, b.lows, b.closes);
}
Result<Series> double_top(const Bars& b) { return patterns::double_top(b.size(), b.highs, b.lows, b.closes); }

// Troughs with lows 100 and `second` (closes half a point higher) `gap` bars
// apart and a peak of high 110.5 between them; then the close rises and first
// exceeds 110.5 seven bars after the second trough.
Bars two_troughs(std::size_t gap, double second = 100) {
  // For gap 10 the second trough is at bar 15 and the peak at bar 12 sets a neckline of 110.5;
  // closes then climb 1.5 a bar from 100.5 to 111, reaching 109.5 at bar 21 and 111 at bar 22, the
  // bar marked.
  const std::size_t t2 = 5 + gap;
  return path({{0, 110}, {5, 100.5}, {t2 - 3, 110}, {t2, second + 0.5}, {t2 + 7, 111}, {t2 + 10, 115.5}});
}

TEST(PatternsDoubles, MarkTheNecklineBreak) {
  // Nine bars between troughs is too few; a second low 3 % above the first passes and 3.5 % fails;
  // a close equal to the neckline does not count, so the mark moves to the next bar, and a NaN
  // close likewise moves it.
  run_cases({
      {"double bottom", two_troughs(10), double_bottom, {{22, 1}}},
      {"9 bars apart", two_troughs(9), double_bottom, {}},
      {"lows 100 and 103", two_troughs(10, 103), double_bottom, {{22, 1}}},
      {"lows 100 and 103.5", two_troughs(10, 103.5), double_bottom, {}},
      {"the second trough's bar is not neckline",
       edited(two_troughs(10), [](Bars& b) { b.highs[15] = 130; }), double_bottom, {{22, 1}}},
      {"close equal to the neckline", edited(two_troughs(10), [](Bars& b) { b.closes[22] = 110.5; }),
       double_bottom, {{23, 1}}},
      {"NaN close", edited(two_troughs(10), [](Bars& b) { b.closes[22] = nan; }), double_bottom, {{23, 1}}},
      {"NaN in the neckline", edited(two_troughs(10), [](Bars& b) { b.highs[9] = nan; }), double_bottom, {}},
      {"NaN trough", edited(two_troughs(10), [](Bars& b) { b.lows[15] = nan; }), double_bottom, {}},
      {"double top", mirror(two_troughs(10), 220), double_top, {{22, -1}}},
      {"double top 9 bars apart", mirror(two_troughs(9), 220), double_top, {}},
      {"no top in a bottom", two_troughs(10), double_top, {}},
  });
}

Result<Series> triple(const Bars& b, bool bottom, double tolerance = 0.01, std::uint32_t sep = 5) {
  return patterns::triple_top_bottom(b.size(), b.highs, b.lows, b.closes, bottom, tolerance, sep, 2);
}

// Troughs at bars 5, 15 and 25 with closes `a`, `b`, `c`, peaks of high 110.5
// between them, then closes rising 1.45 a bar to 115.
Bars three_troughs(double a = 100.5, double b = 100, double c = 100.5) {
  // Closes rise 1.45 a bar after the last trough: from 100.5 they pass 110.5 at bar 32 (110.65);
  // from 100 they are still at 110.15 at bar 32 and first pass at bar 33.
  return path({{0, 110}, {5, a}, {10, 110}, {15, b}, {20, 110}, {25, c}, {35, c + 14.5}});
}

TEST(PatternsTriples, MarkTheNecklineBreak) {
  const auto bottoms = [](const Bars& b) { return triple(b, true); };
  const auto tops = [](const Bars& b) { return triple(b, false); };
  // The middle trough must not lie above the first; a tolerance of 0.1 % rejects troughs 0.5 %
  // apart, and a separation of 11 rejects troughs 10 bars apart. Unlike the double bottom, a high
  // of 130 on the last trough's bar here removes the mark.
  run_cases({
      {"triple bottom", three_troughs(), bottoms, {{32, 1}}},
      {"middle trough above the first", three_troughs(100.5, 100.75), bottoms, {}},
      {"middle trough level with both", three_troughs(100, 100, 100), bottoms, {{33, 1}}},
      {"outside the tolerance", three_troughs(), [](const Bars& b) { return triple(b, true, 0.001); }, {}},
      {"gaps below the separation", three_troughs(), [](const Bars& b) { return triple(b, true, 0.01, 11); }, {}},
      {"the last trough's bar is neckline", edited(three_troughs(), [](Bars& b) { b.highs[25] = 130; }), bottoms,
       {}},
      {"NaN in the neckline", edited(three_troughs(), [](Bars& b) { b.highs[12] = nan; }), bottoms, {}},
      {"triple top", mirror(three_troughs(), 220), tops, {{32, -1}}},
      {"middle peak below the first", mirror(three_troughs(100.5, 100.75), 220), tops, {}},
      {"tops of a bottom", three_troughs(), tops, {}},
  });
}

Result<Series> hs(const Bars& b, std::optional<double> deviation = std::nullopt) {
  // The bar count goes in where the detector takes the length of the closes; the closes themselves
  // are not passed.
  return patterns::head_and_shoulders(b.size(), b.highs, b.lows, b.size(), std::nullopt, std::nullopt, deviation);
}

// Shoulders at bars 5 and 25 (closes 100 and `right`), head at 15 (110),
// neckline lows 94.5 at bars 10 and 20, then closes falling 2 a bar.
Bars head_and_shoulders_top(double right = 100) {
  // Closes fall 2 a bar after the right shoulder, from 100 at bar 25 to 96 at bar 27 and 94 at bar
  // 28, the first close below the neckline lows of 94.5.
  return path({{0, 90}, {5, 100}, {10, 95}, {15, 110}, {20, 95}, {25, right}, {35, right - 20}});
}

TEST(PatternsHeadAndShoulders, MarksTheNecklineBreak) {
  // A right shoulder 3 above the left one voids the figure; a negative deviation marks as if none
  // were set, while 0.5 does not; a minimum distance of 11 exceeds the 10 bars between shoulder
  // and head.
  run_cases({
      {"top", head_and_shoulders_top(), [](const Bars& b) { return hs(b); }, {{28, -1}}},
      {"uneven shoulders", head_and_shoulders_top(103), [](const Bars& b) { return hs(b); }, {}},
      {"negative deviation is no filter", head_and_shoulders_top(), [](const Bars& b) { return hs(b, -1); },
       {{28, -1}}},
      {"a wide zig-zag flattens the figure", head_and_shoulders_top(), [](const Bars& b) { return hs(b, 0.5); },
       {}},
      {"NaN in the neckline", edited(head_and_shoulders_top(), [](Bars& b) { b.lows[12] = nan; }),
       [](const Bars& b) { return hs(b); }, {}},
      {"inverse", mirror(head_and_shoulders_top(), 220), [](const Bars& b) { return hs(b); }, {{28, 1}}},
      {"min distance beyond the spacing", head_and_shoulders_top(),
       [](const Bars& b) {
         return patterns::head_and_shoulders(b.size(), b.highs, b.lows, b.size(), 11, std::nullopt, std::nullopt);
       },
       {}},
      {"14 bars", truncated(path({{0, 90}, {3, 100}, {5, 95}, {7, 110}, {9, 95}, {11, 100}, {13, 80}}), 14),
       [](const Bars& b) {
         return patterns::head_and_shoulders(b.size(), b.highs, b.lows, b.size(), 2, std::nullopt, std::nullopt);
       },
       {}},
  });
}

// ---------------------------------------------------------------- converging

Result<Series> triangles(const Bars& b, std::optional<std::uint32_t> min_points = std::nullopt) {
  return patterns::triangles(b.size(), b.highs, b.lows, b.closes, min_points);
}

TEST(PatternsTriangles, MarkBreakoutsFromTheirLines) {
  // Highs rise only 0.005 a bar while lows rise 0.1, and the close then goes to 103 above the
  // highs.
  const Bars ascending = channel(0.005, 0.1, 103);
  const auto plain = [](const Bars& b) { return triangles(b); };
  // Scaling by 100 steepens the slopes by 100 and removes the mark, so the slope limits are
  // absolute; the fixture has six peaks and six troughs, so a min_points of 6 marks and 7 does
  // not, and unlike the wedges, 0 and 1 give no marks here.
  run_cases({
      {"ascending, upward break", ascending, plain, {{124, 1}}},
      {"ascending, downward break", channel(0.005, 0.1, 85), plain, {}},
      {"ascending, close stays below", channel(0.005, 0.1, 100.2), plain, {}},
      {"slopes are in price units", scaled(ascending, 100), plain, {}},
      {"descending, downward break", mirror(ascending, 200), plain, {{124, -1}}},
      {"symmetrical, upward break", channel(-0.05, 0.05, 103), plain, {{123, 1}}},
      {"symmetrical, downward break", channel(-0.05, 0.05, 85), plain, {{121, -1}}},
      {"120 bars", truncated(ascending, 120), plain, {}},
      {"125 bars", truncated(ascending, 125), plain, {{124, 1}}},
      {"NaN close before the break", edited(ascending, [](Bars& b) { b.closes[123] = nan; }), plain, {}},
      {"min_points 1", ascending, [](const Bars& b) { return triangles(b, 1); }, {}},
      {"min_points 0", ascending, [](const Bars& b) { return triangles(b, 0); }, {}},
      {"min_points 6", ascending, [](const Bars& b) { return triangles(b, 6); }, {{124, 1}}},
      {"min_points 7", ascending, [](const Bars& b) { return triangles(b, 7); }, {}},
  });
}

Result<Series> wedges(const Bars& b, std::optional<std::uint32_t> min_points = std::nullopt) {
  return patterns::wedges(b.size(), b.highs, b.lows, b.closes, min_points);
}

TEST(PatternsWedges, MarkBreakoutsOfConvergingLines) {
  // Both lines rise, the lower one faster: the lines converge.
  const Bars rising = channel(0.05, 0.1, 85);
  const auto plain = [](const Bars& b) { return wedges(b); };
  // The lines widening instead of converging, a rising wedge breaking up, or prices shifted below
  // zero give no marks; the mark at bar 121 needs the bars up to 124 to be present.
  run_cases({
      {"rising wedge breaks down", rising, plain, {{121, -1}}},
      {"widening lines are no wedge", channel(0.1, 0.05, 85), plain, {}},
      {"rising wedge breaking up", channel(0.05, 0.1, 110), plain, {}},
      {"falling wedge breaks up", mirror(rising, 200), plain, {{121, 1}}},
      {"prices below zero", shifted(rising, -300), plain, {}},
      {"124 bars", truncated(rising, 124), plain, {}},
      {"125 bars", truncated(rising, 125), plain, {{121, -1}}},
      {"NaN close at the break", edited(rising, [](Bars& b) { b.closes[121] = nan; }), plain, {}},
      {"lookback 10 sees too few pivots", rising,
       [](const Bars& b) { return patterns::wedges(b.size(), b.highs, b.lows, b.closes, std::nullopt, std::nullopt, 10); },
       {}},
  });
  // For wedges, min_points 0 and 1 give the same marks as 2.
  for (std::uint32_t m : {0u, 1u})
    EXPECT_EQ(marks_of(wedges(rising, m), rising.size()), marks_of(wedges(rising, 2), rising.size())) << m;
}

Result<Series> flags(const Bars& b) { return patterns::flags_pennants(b.size(), b.highs, b.lows, b.closes); }

TEST(PatternsFlags, MarkTheBreakoutAfterTheConsolidation) {
  // Adds up times (i - 10) to the highs and down times (i - 10) to the lows over bars 11 to 20,
  // tilting the consolidation's lines.
  const auto drift = [](double up, double down) {
    return [=](Bars& b) {
      for (std::size_t i = 11; i <= 20; ++i) {
        b.highs[i] += up * static_cast<double>(i - 10);
        b.lows[i] += down * static_cast<double>(i - 10);
      }
    };
  };
  // A pole from the low of 100 to 105 is strong enough and to 104.9 is not; a breakout four bars
  // after the consolidation is marked and five bars after is not; converging lines pass, while
  // rising highs over flat lows and parallel lines do not.
  run_cases({
      {"bull flag", flag(105), flags, {{22, 1}}},
      {"a 4.9 % pole is too weak", flag(104.9), flags, {}},
      {"breakout on the fourth bar", flag(105, 24), flags, {{24, 1}}},
      {"breakout on the fifth bar", flag(105, 25, 26), flags, {}},
      {"24 bars", truncated(flag(105), 24), flags, {}},
      {"rising highs over flat lows", edited(flag(105), drift(0.01, 0)), flags, {}},
      {"converging lines", edited(flag(105), drift(-0.01, 0.01)), flags, {{22, 1}}},
      {"parallel lines", edited(flag(105), drift(0.01, 0.01)), flags, {}},
      {"bear flag", mirror(flag(106), 220), flags, {{22, -1}}},
      {"NaN in the consolidation", edited(flag(105), [](Bars& b) { b.highs[15] = nan; }), flags, {}},
      {"NaN in the pole", edited(flag(105), [](Bars& b) { b.lows[4] = nan; }), flags, {}},
  });
}

// ---------------------------------------------------------------- curved

Result<Series> cup(const Bars& b, std::optional<std::uint32_t> duration = std::nullopt) {
  // Only the minimum duration is set; the other options stay with the detector.
  return patterns::cup_and_handle(b.size(), b.highs, b.lows, b.closes, std::nullopt, std::nullopt, duration);
}

TEST(PatternsCupAndHandle, MarksTheBreakoutAboveTheHandle) {
  const auto plain = [](const Bars& b) { return cup(b); };
  // The cup is 15 deep from the rim at 100; a handle low of 95.5 retraces 4.5 of it, exactly 30 %,
  // and still marks, while 95.4 retraces 4.6 and does not.
  run_cases({
      {"cup and handle", cup_fixture(), plain, {{31, 1}}},
      {"bottom at 85.1 is too shallow", edited(cup_fixture(), [](Bars& b) { b.lows[15] = 85.1; }), plain, {}},
      {"handle retracing exactly 30 %", edited(cup_fixture(), [](Bars& b) { b.lows[26] = 95.5; }), plain, {{31, 1}}},
      {"handle retracing more", edited(cup_fixture(), [](Bars& b) { b.lows[26] = 95.4; }), plain, {}},
      {"min_duration 16 leaves a 5-bar handle", cup_fixture(), [](const Bars& b) { return cup(b, 16); }, {}},
      {"NaN close at the breakout", edited(cup_fixture(), [](Bars& b) { b.closes[31] = nan; }), plain, {{32, 1}}},
      {"NaN in the left rim", edited(cup_fixture(), [](Bars& b) { b.highs[8] = nan; }), plain, {}},
      {"NaN in the handle", edited(cup_fixture(), [](Bars& b) { b.lows[27] = nan; }), plain, {}},
      {"shorter than min_duration", truncated(cup_fixture(), 19), plain, {}},
  });
}

Result<Series> rounding(const Bars& b, bool bottom, double tolerance = 0.1, std::uint32_t lookback = 20) {
  // The bar count fills the three length arguments; only the closes are passed as data.
  return patterns::rounding(b.size(), b.size(), b.size(), b.closes, bottom, tolerance, lookback);
}

TEST(PatternsRounding, MarksTheCrossingOfACurvedWindow) {
  // A tolerance of 1.0 exceeds the bowl's curvature, and 21 bars leave out bar 21; lookback 0
  // gives no marks even with a negative tolerance.
  run_cases({
      {"rounding bottom", bowl(), [](const Bars& b) { return rounding(b, true); }, {{20, 1}}},
      {"no top in a bottom", bowl(), [](const Bars& b) { return rounding(b, false); }, {}},
      {"rounding top", mirror(bowl(), 200), [](const Bars& b) { return rounding(b, false); }, {{20, -1}}},
      {"curvature below the tolerance", bowl(), [](const Bars& b) { return rounding(b, true, 1.0); }, {}},
      {"21 bars", truncated(bowl(), 21), [](const Bars& b) { return rounding(b, true); }, {}},
      {"lookback 0", bowl(), [](const Bars& b) { return rounding(b, true, -1.0, 0); }, {}},
      {"NaN inside the window", edited(bowl(), [](Bars& b) { b.closes[5] = nan; }),
       [](const Bars& b) { return rounding(b, true); }, {}},
  });
  // A straight window has no curvature.
  Bars line{Series(30, 0.0), Series(30, 0.0), Series(30, 0.0)};
  for (std::size_t x = 0; x < 30; ++x) line.closes[x] = 100 + static_cast<double>(x);
  // The dip at bar 25 gives the close something to cross, yet the test expects no mark even with a
  // tolerance of 1e-9 and a window of 10.
  line.closes[25] = 90;
  EXPECT_EQ(marks_of(rounding(line, true, 1e-9, 10), 30), Marks{});
}

// The diamond detector finds both kinds at once; the tests read one at a time.
Result<Series> diamond_kind(Result<patterns::DiamondMarks> marks, bool bottom) {
  // Passes a failure on as is; otherwise moves the chosen series out of the marks, which the
  // function took by value.
  if (!marks) return std::unexpected(marks.error());
  return std::move(bottom ? marks->bottoms : marks->tops);
}

Result<Series> diamond(const Bars& b, bool bottom, std::uint32_t min_points = 3, double tolerance = 0.001,
                       std::uint32_t lookback = 50) {
  return diamond_kind(patterns::diamond(b.size(), b.highs, b.lows, b.closes, min_points, tolerance, 0.01, lookback),
                      bottom);
}

TEST(PatternsDiamond, MarksTheBreakoutFromTheContractingHalf) {
  const auto bottom = [](const Bars& b) { return diamond(b, true); };
  // The fixture has six peaks and six troughs, so min_points 4, needing eight of each, gives
  // nothing while 0 and 2 still mark; a lookback of 51 needs 61 bars, one more than the fixture's
  // 60.
  run_cases({
      {"diamond bottom", diamond_fixture(), bottom, {{56, 1}}},
      {"no top in it", diamond_fixture(), [](const Bars& b) { return diamond(b, false); }, {}},
      {"diamond top", mirror(diamond_fixture(), 200), [](const Bars& b) { return diamond(b, false); }, {{56, -1}}},
      {"min_points 4 needs 8 pivots of each kind", diamond_fixture(),
       [](const Bars& b) { return diamond(b, true, 4); }, {}},
      {"min_points 2", diamond_fixture(), [](const Bars& b) { return diamond(b, true, 2); }, {{56, 1}}},
      {"min_points 0", diamond_fixture(), [](const Bars& b) { return diamond(b, true, 0); }, {{56, 1}}},
      {"slopes below the tolerance", diamond_fixture(), [](const Bars& b) { return diamond(b, true, 3, 0.01); },
       {}},
      {"lookback 40 loses the oldest pivots", diamond_fixture(),
       [](const Bars& b) { return diamond(b, true, 3, 0.001, 40); }, {}},
      {"lookback 51 needs 61 bars", diamond_fixture(), [](const Bars& b) { return diamond(b, true, 3, 0.001, 51); },
       {}},
      {"NaN pivot", edited(diamond_fixture(), [](Bars& b) { b.highs[26] = nan; }), bottom, {}},
  });
}

// ---------------------------------------------------------------- phases

Result<Series> elliott(const Bars& b, std::optional<std::uint32_t> separation = std::nullopt) {
  return patterns::elliott_wave(b.size(), b.highs, b.lows, b.closes, std::nullopt, std::nullopt, std::nullopt,
                                separation);
}

TEST(PatternsElliottWave, MarksImpulsesAndPullbacks) {
  const auto plain = [](const Bars& b) { return elliott(b); };
  // Wave 1 rises 10, from 100 to 110: a trough at 106 retraces only 0.4 of it and voids
  // everything; wave 3 ending at 119 is too short and leaves only the pullback mark at bar 24; a
  // wave 4 low of 114 retraces 0.5 of the 20-point wave 3. A separation of 7 exceeds the 6 bars
  // between pivots, and a NaN close at bar 30 moves the confirmation to bar 31.
  run_cases({
      {"impulse up", impulse(), plain, {{24, 2}, {30, 1}}},
      {"impulse down", mirror(impulse(), 250), plain, {{24, -2}, {30, -1}}},
      {"wave 2 retraces too little", impulse(106, 124, 116), plain, {}},
      {"wave 3 too short", impulse(104, 119, 113), plain, {{24, 2}}},
      {"wave 4 retraces too much", impulse(104, 124, 114), plain, {{24, 2}}},
      {"pivots closer than the separation", impulse(), [](const Bars& b) { return elliott(b, 7); }, {}},
      {"separation 6", impulse(), [](const Bars& b) { return elliott(b, 6); }, {{24, 2}, {30, 1}}},
      {"19 bars", truncated(impulse(), 19), plain, {}},
      {"NaN close at the confirmation", edited(impulse(), [](Bars& b) { b.closes[30] = nan; }), plain,
       {{24, 2}, {31, 1}}},
      {"NaN trough", edited(impulse(), [](Bars& b) { b.lows[17] = nan; }), plain, {}},
  });
}

Result<Series> p3(const Bars& b, std::optional<std::uint32_t> period = std::nullopt,
                  std::optional<double> threshold = std::nullopt, std::optional<double> reach = std::nullopt,
                  std::optional<std::uint32_t> bars = std::nullopt) {
  return patterns::power_of_three(b.highs, b.lows, b.closes, period, threshold, reach, bars);
}

TEST(PatternsPowerOfThree, MarksTheDistributionClose) {
  const auto plain = [](const Bars& b) { return p3(b); };
  // A sweep to 99.5 does not count while 99.4 does, so the sweep must go strictly below that
  // level; an accumulation period, manipulation bar count or threshold of 0 gives no marks, as
  // does a range whose low is 0 after the shift; the mirrored setup, a sweep above to 101.6 and a
  // close of 99.5, marks -1.
  run_cases({
      {"sweep below, close above", accumulation(), plain, {{25, 1}}},
      {"sweep to 99.6 is too shallow", accumulation(101, 99.6), plain, {}},
      {"sweep to 99.5 is not below it", accumulation(101, 99.5), plain, {}},
      {"sweep to 99.4", accumulation(101, 99.4), plain, {{25, 1}}},
      {"range of 1.49 %", accumulation(101.5, 99, 101.7), plain, {{25, 1}}},
      {"range of 1.59 %", accumulation(101.6, 99, 101.7), plain, {}},
      {"sweep above, close below", accumulation(101, 100, 99.5, 101.6), plain, {{25, -1}}},
      {"25 bars", truncated(accumulation(), 25), plain, {}},
      {"accumulation_period 0", accumulation(), [](const Bars& b) { return p3(b, 0); }, {}},
      {"manipulation_bars 0", accumulation(), [](const Bars& b) { return p3(b, std::nullopt, {}, {}, 0); }, {}},
      {"accumulation_threshold 0", accumulation(), [](const Bars& b) { return p3(b, std::nullopt, 0.0); }, {}},
      {"manipulation_threshold -0.1", accumulation(),
       [](const Bars& b) { return p3(b, std::nullopt, std::nullopt, -0.1); }, {}},
      {"range low at 0", shifted(accumulation(), -100), plain, {}},
      {"NaN in the range", edited(accumulation(), [](Bars& b) { b.highs[10] = nan; }), plain, {}},
      {"NaN in the sweep", edited(accumulation(), [](Bars& b) { b.lows[23] = nan; }), plain, {}},
  });
}

// ---------------------------------------------------------------- every detector

// Each detector with its counts in the places a and b (b unused by the
// detectors with one count) and permissive thresholds.
struct Entry {
  std::string name;
  bool three_arrays;  // highs, lows, closes only; highs are the reference
  // 1 when the detector uses only count a, 2 when it also uses b.
  int counts;
  // opens_len is the opens length that four-array detectors compare with the others; the
  // three-array detectors ignore it.
  std::function<Result<Series>(std::size_t opens_len, In highs, In lows, In closes, std::uint32_t a, std::uint32_t b)>
      run;
};

const std::vector<Entry>& detectors() {
  // Function-local static, built once and shared by both table-driven tests.
  static const std::vector<Entry> all = {
      {"break_of_structure", true, 2,
       [](std::size_t, In h, In l, In c, std::uint32_t a, std::uint32_t b) {
         // Trend-line mode makes the detector use the points count b.
         return patterns::break_of_structure(h, l, c, a, "trendline", b);
       }},
      {"double_bottom", false, 2,
       [](std::size_t o, In h, In l, In c, std::uint32_t a, std::uint32_t b) { return patterns::double_bottom(o, h, l, c, 0.03, a, b); }},
      {"double_top", false, 2,
       [](std::size_t o, In h, In l, In c, std::uint32_t a, std::uint32_t b) { return patterns::double_top(o, h, l, c, 0.03, a, b); }},
      {"triple bottom", false, 2,
       [](std::size_t o, In h, In l, In c, std::uint32_t a, std::uint32_t b) {
         return patterns::triple_top_bottom(o, h, l, c, true, 0.05, a, b);
       }},
      {"triple top", false, 2,
       [](std::size_t o, In h, In l, In c, std::uint32_t a, std::uint32_t b) {
         return patterns::triple_top_bottom(o, h, l, c, false, 0.05, a, b);
       }},
      {"head_and_shoulders", false, 1,
       [](std::size_t o, In h, In l, In c, std::uint32_t a, std::uint32_t) {
         // Closes enter head_and_shoulders only through their length.
         return patterns::head_and_shoulders(o, h, l, c.size(), a, 0.05, 0.0);
       }},
      {"triangles", false, 1,
       [](std::size_t o, In h, In l, In c, std::uint32_t a, std::uint32_t) { return patterns::triangles(o, h, l, c, a, 1.0, -1.0); }},
      {"wedges", false, 2,
       [](std::size_t o, In h, In l, In c, std::uint32_t a, std::uint32_t b) { return patterns::wedges(o, h, l, c, a, 0.0, b); }},
      {"flags_pennants", false, 2,
       [](std::size_t o, In h, In l, In c, std::uint32_t a, std::uint32_t b) { return patterns::flags_pennants(o, h, l, c, a, b, 0.0); }},
      {"cup_and_handle", false, 1,
       [](std::size_t o, In h, In l, In c, std::uint32_t a, std::uint32_t) {
         return patterns::cup_and_handle(o, h, l, c, 0.0, 1.0, a);
       }},
      {"rounding", false, 1,
       [](std::size_t o, In h, In l, In c, std::uint32_t a, std::uint32_t) {
         // rounding receives only the lengths of highs and lows, with the closes as data.
         return patterns::rounding(o, h.size(), l.size(), c, true, -1.0, a);
       }},
      {"diamond", false, 2,
       [](std::size_t o, In h, In l, In c, std::uint32_t a, std::uint32_t b) {
         // Only the bottom marks of the diamond are checked.
         return diamond_kind(patterns::diamond(o, h, l, c, a, 0.0, 0.0, b), true);
       }},
      {"elliott_wave", false, 2,
       [](std::size_t o, In h, In l, In c, std::uint32_t a, std::uint32_t b) {
         return patterns::elliott_wave(o, h, l, c, 0.5, 0.5, 0.0, a, b, 1.0);
       }},
      {"power_of_three", true, 2,
       [](std::size_t, In h, In l, In c, std::uint32_t a, std::uint32_t b) {
         // power_of_three takes no opens length and is one of the three-array detectors.
         return patterns::power_of_three(h, l, c, a, 1.0, 0.0, b);
       }},
  };
  return all;
}

TEST(PatternsLengths, FirstMismatchIsReported) {
  struct Lengths {
    std::size_t o, h, l, c;
    // four lists the lengths as opens, highs, lows, closes; three drops the opens, so its indexes
    // are one lower.
    std::string four, three;  // expected details
  };
  const std::vector<Lengths> cases = {
      {10, 10, 10, 9, "Array at index 3 has length 9, expected 10", "Array at index 2 has length 9, expected 10"},
      {9, 10, 10, 10, "Array at index 1 has length 10, expected 9", ""},
      {10, 10, 9, 8, "Array at index 2 has length 9, expected 10", "Array at index 1 has length 9, expected 10"},
      {10, 10, 10, 12, "Array at index 3 has length 12, expected 10", "Array at index 2 has length 12, expected 10"},
  };
  for (const auto& d : detectors()) {
    for (const auto& c : cases) {
      const Series h(c.h, 1.0), l(c.l, 1.0), cl(c.c, 1.0);
      // Counts of 2 and 2 are valid for every detector, so only the lengths can fail.
      const auto r = d.run(c.o, h, l, cl, 2, 2);
      const std::string& detail = d.three_arrays ? c.three : c.four;
      // Opens of 9 against three arrays of 10 concern only the four-array detectors; the
      // three-array ones must succeed.
      if (detail.empty()) {
        EXPECT_TRUE(r.has_value()) << d.name;
        continue;
      }
      ASSERT_FALSE(r.has_value()) << d.name;
      // The error kind must be LengthMismatch, not only the message text.
      EXPECT_EQ(r.error().kind(), IndicatorError::Kind::LengthMismatch);
      EXPECT_EQ(r.error().message(), "Arrays must have equal length: " + detail) << d.name;
    }
  }
}

// A random walk with pivots of every size, and a few NaN bars.
Bars walk(std::size_t n) {
  Bars b;
  // A fixed seed, so the walk is the same in every run.
  std::uint32_t state = 2024;
  double c = 100;
  for (std::size_t i = 0; i < n; ++i) {
    // One step of a 32-bit linear congruential generator; the unsigned arithmetic wraps modulo
    // 2^32.
    state = state * 1664525u + 1013904223u;
    // state >> 8 keeps 24 bits, and dividing by 2^24 maps them into [0, 1), so each close moves by
    // a step in [-1, 1).
    c += (static_cast<double>(state >> 8) / 16777216.0 - 0.5) * 2;
    b.closes.push_back(c);
    // Highs sit 0.4 to 1.0 above the close and lows 0.4 to 0.8 below, varying from bar to bar so
    // pivots of all sizes appear.
    b.highs.push_back(c + 0.4 + static_cast<double>(state % 7) / 10);
    b.lows.push_back(c - 0.4 - static_cast<double>(state % 5) / 10);
  }
  // From bar 17, every 41st bar loses its high and close, and the following bar its low, or the
  // same bar when it is the last.
  for (std::size_t i = 17; i < n; i += 41) b.highs[i] = b.lows[i + 1 < n ? i + 1 : i] = b.closes[i] = nan;
  return b;
}

TEST(PatternsExtremes, ExtremeCountsAndShortSeriesGiveZeros) {
  // Pairs with kMax in one place or both; for a one-count detector only a = kMax is tested.
  const std::vector<std::pair<std::uint32_t, std::uint32_t>> extreme = {{kMax, kMax}, {kMax, 1}, {1, kMax}};
  // Lengths 0 to 3 are shorter than any pattern, and 300 gives room for patterns with ordinary
  // counts.
  for (std::size_t n : {0u, 1u, 2u, 3u, 300u}) {
    const Bars b = walk(n);
    for (const auto& d : detectors()) {
      for (auto [a, c] : extreme) {
        // A one-count detector ignores b, so {1, kMax} would not be an extreme case for it.
        if (d.counts == 1 && a != kMax) continue;
        EXPECT_EQ(marks_of(d.run(n, b.highs, b.lows, b.closes, a, c), n), Marks{}) << d.name << " n " << n;
      }
      // Zero and small counts may mark; they must stay in bounds and in range.
      for (auto [a, c] : {std::pair<std::uint32_t, std::uint32_t>{0, 0}, {1, 1}, {0, 3}, {3, 0}, {2, 40}}) {
        const auto r = d.run(n, b.highs, b.lows, b.closes, a, c);
        ASSERT_TRUE(r.has_value()) << d.name;
        ASSERT_EQ(r->size(), n) << d.name;
        // The only values allowed are 0, 1, -1, 2 and -2.
        for (double v : *r) EXPECT_TRUE(v == 0 || v == 1 || v == -1 || v == 2 || v == -2) << d.name << " " << v;
      }
    }
  }
}

}  // namespace
