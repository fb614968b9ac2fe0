/*
 * Checks the pattern helpers against hand-worked tables and against plain reference loops. Pivot
 * search, regression over interleaved x, y points, line and quadratic fits and the zig-zag filter
 * are tested on small literal cases. A seeded walk supplies peaks and troughs, and a replay of the
 * pivot ranges a detector asks for bar by bar must fit exactly as linear_regression does. Batched
 * bar-run fits and the RangeExtremes queries are compared with plain loops in the same way, over
 * inputs that include NaN and infinities.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "indicators/patterns/helpers.hpp"
#include "indicators/patterns/support.hpp"

namespace {

using namespace velmoric::indicators;
using patterns::helpers::Pivots;

// NaN never compares equal, so the cases that expect NaN check it with std::isnan rather than
// equality.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// A peak needs lookaround bars on each side, all strictly lower; a trough needs them all strictly
// higher. With a lookaround of 0, every non-NaN bar is both, as the {2, 9, 3, 1, 4} row shows. The
// size_t maximum must still give no pivot on three bars.
TEST(PatternsPivots, PeaksAndTroughs) {
  struct Case {
    Series values;
    std::size_t lookaround;
    Pivots peaks, troughs;
  };
  // In {5, 1, 5, 1, 5} with lookaround 1, only index 2 is a peak, because bars 0 and 4 lack a
  // neighbour on one side.
  const std::vector<Case> cases = {
      {{1, 3, 2}, 1, {1}, {}},
      {{3, 1, 2}, 1, {}, {1}},
      {{1, 3, 3, 1}, 1, {}, {}},  // a flat top is no peak
      {{5, 1, 5, 1, 5}, 1, {2}, {1, 3}},
      {{1, 2, 5, 2, 1}, 2, {2}, {}},
      {{1, 2, 5, 2, 1}, 3, {}, {}},  // 5 values cannot hold 3 bars on each side
      {{1, 5, 1, 5}, 2, {}, {}},
      {{2, 9, 3, 1, 4}, 0, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}},
      {{}, 0, {}, {}},
      {{}, 4294967295u, {}, {}},
      {{1, 2, 1}, std::numeric_limits<std::size_t>::max(), {}, {}},
      // A NaN bar is never a pivot and a NaN neighbour never confirms one.
      {{1, nan, 1}, 1, {}, {}},
      {{4, nan, 2}, 0, {0, 2}, {0, 2}},
      {{1, 3, nan, 2, 1}, 1, {}, {}},
      {{0, 1, 3, 2, 0, nan, 5}, 2, {2}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(patterns::helpers::find_peaks(c.values, c.lookaround), c.peaks) << "lookaround " << c.lookaround;
    EXPECT_EQ(patterns::helpers::find_troughs(c.values, c.lookaround), c.troughs) << "lookaround " << c.lookaround;
  }
}

// Points are interleaved x, y pairs, so {0, 1, 1, 3, 2, 5} is (0,1), (1,3), (2,5), giving slope 2
// and intercept 1. Empty input, odd-length input and a single point all give {0, 0}.
TEST(PatternsLineFit, RegressionOverPoints) {
  struct Case {
    Series points;
    double slope, intercept;
  };
  const std::vector<Case> cases = {
      {{}, 0, 0},
      {{1, 2, 3}, 0, 0},
      {{1, 2}, 0, 0},  // one point
      {{0, 1, 1, 3, 2}, 0, 0},
      {{0, 1, 1, 3, 2, 5}, 2, 1},
      {{0, 1, 1, 3}, 2, 1},
      {{4, 1, 4, 3}, 0, 2},  // equal x: flat through the mean
  };
  for (const auto& c : cases) {
    const auto r = patterns::helpers::linear_regression(c.points);
    // r[0] holds the slope and r[1] the intercept.
    EXPECT_DOUBLE_EQ(r[0], c.slope) << c.points.size();
    EXPECT_DOUBLE_EQ(r[1], c.intercept) << c.points.size();
  }
}

// x is the index and y is the value there. (2,10) and (4,14) give slope 2, intercept 10 - 2*2 = 6
// and mean 12, so at(3) = 2*3 + 6 = 12. One index gives zero coefficients with its value as the
// mean. No indices leave the mean NaN.
TEST(PatternsLineFit, FitLineThroughIndices) {
  const Series values = {0, 0, 10, 0, 14};
  const std::vector<std::size_t> both = {2, 4}, one = {4}, none = {};
  const auto fit = patterns::helpers::fit_line(both, values);
  EXPECT_DOUBLE_EQ(fit.coefficients[0], 2);
  EXPECT_DOUBLE_EQ(fit.coefficients[1], 6);
  EXPECT_DOUBLE_EQ(fit.mean, 12);
  EXPECT_DOUBLE_EQ(fit.at(3), 12);

  const auto single = patterns::helpers::fit_line(one, values);
  EXPECT_EQ(single.coefficients, (std::array<double, 2>{0, 0}));
  EXPECT_DOUBLE_EQ(single.mean, 14);

  const auto empty = patterns::helpers::fit_line(none, values);
  EXPECT_EQ(empty.coefficients, (std::array<double, 2>{0, 0}));
  EXPECT_TRUE(std::isnan(empty.mean));
}

// Coefficients come highest power first. (0,1), (1,0) and (2,1) lie on x^2 - 2x + 1, which gives
// {1, -2, 1}. The four-point case is held to a looser 1e-9.
TEST(PatternsLineFit, QuadraticFit) {
  const auto a = patterns::helpers::fit_quadratic(Series{0, 1, 1, 0, 2, 1});
  EXPECT_NEAR(a[0], 1, 1e-12);
  EXPECT_NEAR(a[1], -2, 1e-12);
  EXPECT_NEAR(a[2], 1, 1e-12);
  const auto b = patterns::helpers::fit_quadratic(Series{1, 3, 2, 8, 3, 15, 4, 24});  // y = x^2 + 2x
  EXPECT_NEAR(b[0], 1, 1e-9);
  EXPECT_NEAR(b[1], 2, 1e-9);
  EXPECT_NEAR(b[2], 0, 1e-9);
  // Too few points, and a singular system (all x equal).
  EXPECT_EQ(patterns::helpers::fit_quadratic(Series{0, 5, 1, 5}), (std::array<double, 3>{0, 0, 0}));
  EXPECT_EQ(patterns::helpers::fit_quadratic(Series{2, 1, 2, 2, 2, 3}), (std::array<double, 3>{0, 0, 0}));
}

// Each bar holds the last pivot until a relative move from that pivot reaches the deviation. With
// 0.1: 105/100 is a 5% move, so 100 holds; 111 is an 11% move, so it becomes the pivot; 108 is
// under 3% below it, so 111 holds. A zero or negative deviation passes every bar through. A NaN
// deviation never leaves the first value.
TEST(PatternsZigZag, HoldsTheLastSwing) {
  struct Case {
    Series values;
    double deviation;
    Series expected;
  };
  const std::vector<Case> cases = {
      {{}, 0.1, {}},
      {{100, 105, 111, 108}, 0.1, {100, 100, 111, 111}},
      {{10, 10.5, 12, 11}, 0.1, {10, 10, 12, 12}},
      {{0, 0, 5}, 0.5, {0, 0, 5}},  // 0/0 holds, 5/0 is an infinite move
      {{0, 5, 5}, 1e300, {0, 5, 5}},
      {{1, 3, 2}, 0, {1, 3, 2}},
      {{1, 3, 2}, -1, {1, 3, 2}},
      {{1, nan, 2}, 0, {1, 1, 2}},  // a NaN move keeps the pivot
      {{1, 3, 2}, nan, {1, 1, 1}},
  };
  for (const auto& c : cases) EXPECT_EQ(patterns::helpers::zig_zag_filter(c.values, c.deviation), c.expected);
}

// Highs and lows of a walk quoted to 5 decimals, with its peaks and troughs.
struct Quotes {
  // Highs and lows are bar-aligned. Peaks index highs and troughs index lows.
  Series highs, lows;
  Pivots peaks, troughs;
};

// Steps a 32-bit linear congruential generator, where unsigned wrap-around is well defined. Bits
// 16 and up, taken modulo 21, give a move of -10 to +10 ticks. Highs sit 4 ticks above the walk
// and lows 4 below, scaled by 1e5, so one seed always yields the same quotes and pivots.
Quotes quotes(std::uint32_t state, std::size_t n) {
  Quotes q;
  long ticks = 119800;
  for (std::size_t i = 0; i < n; ++i) {
    state = state * 1103515245u + 12345u;
    ticks += static_cast<long>((state >> 16) % 21) - 10;
    q.highs.push_back(static_cast<double>(ticks + 4) / 1e5);
    q.lows.push_back(static_cast<double>(ticks - 4) / 1e5);
  }
  q.peaks = patterns::helpers::find_peaks(q.highs, 1);
  q.troughs = patterns::helpers::find_troughs(q.lows, 1);
  return q;
}

// The ranges a detector asks for as it moves forward bar by bar: the last
// `width` pivots before the bar, or with a lookback every pivot before the bar
// inside its trailing window, which grows at its end and loses its oldest.
std::vector<std::pair<std::size_t, std::size_t>> ranges(const Pivots& pivots, std::size_t bars, std::size_t width,
                                                        std::size_t lookback = 0) {
  std::vector<std::pair<std::size_t, std::size_t>> out;
  std::size_t first = 0, last = 0;
  // bar runs up to and including bars, so the final range holds the pivots before a bar one past
  // the series.
  for (std::size_t bar = 0; bar <= bars; ++bar) {
    last = patterns::support::count_below(pivots, last, bar);
    // A lookback of 40 drops pivot 10 at bar 50. In lookback mode an empty range (first == last)
    // is still emitted. In width mode, bars with fewer than width pivots behind them are skipped.
    if (lookback > 0)
      while (first < last && pivots[first] + lookback <= bar) ++first;
    else if (last >= width)
      first = last - width;
    else
      continue;
    out.emplace_back(first, last);
  }
  return out;
}

// linear_regression of the points of pivots[first, last), in the fit's order.
std::array<double, 2> regression(const Pivots& pivots, std::size_t first, std::size_t last, const Series& values,
                                 bool newest_first) {
  Series points;
  for (std::size_t j = first; j < last; ++j) {
    // With newest_first, j = first maps to pivots[last - 1], so the points run from the newest
    // pivot back to pivots[first].
    const std::size_t p = pivots[newest_first ? first + last - 1 - j : j];
    points.push_back(static_cast<double>(p));
    points.push_back(values[p]);
  }
  return patterns::helpers::linear_regression(points);
}

// The coefficients must equal linear_regression's exactly, not within a tolerance. wrong counts
// the mismatches, so a single expectation reports each case.
TEST(PatternsPivotFit, EveryRangeIsFittedAsLinearRegressionFitsIt) {
  struct Case {
    const char* name;
    bool upper;
    std::size_t width, lookback;
    bool newest_first;
    std::size_t step = 1;  // every step-th range is asked for, as a detector skips bars
  };
  const std::vector<Case> cases = {
      {"the last two peaks", true, 2, 0, false},
      {"the last four troughs", false, 4, 0, false},
      {"the last three peaks from the newest back", true, 3, 0, true},
      {"the troughs of a trailing window of 40 bars", false, 0, 40, false},
      {"the last twenty troughs", false, 20, 0, false},
      {"the peaks of a trailing window of 120 bars", true, 0, 120, false},
      {"every fifth window of 120 bars", true, 0, 120, false, 5},
      {"every 31st window of 150 bars", false, 0, 150, false, 31},
  };
  const Quotes q = quotes(42, 3000);
  for (const auto& c : cases) {
    const Pivots& pivots = c.upper ? q.peaks : q.troughs;
    const Series& values = c.upper ? q.highs : q.lows;
    // One PivotFit serves every range of a case in request order. newest_first fixes the point
    // order it must reproduce.
    patterns::support::PivotFit fit(c.newest_first);
    std::size_t wrong = 0, index = 0;
    // index counts every range, including the ones a step skips, so a step of 5 fits ranges 0, 5,
    // 10 and so on.
    for (const auto& [first, last] : ranges(pivots, values.size(), c.width, c.lookback))
      if (index++ % c.step == 0 &&
          fit.over(pivots, first, last, values).coefficients != regression(pivots, first, last, values, c.newest_first))
        ++wrong;
    EXPECT_EQ(wrong, 0u) << c.name;
  }
}

// After the range has moved forward over some 700 pivots, its last pivots
// share one quote; linear_regression of them is flat, so the line must be.
TEST(PatternsPivotFit, EqualPivotsGiveAFlatLine) {
  struct Case {
    const char* name;
    bool upper;
    std::size_t width;
  };
  const std::vector<Case> cases = {
      {"upper line through two equal peaks", true, 2},
      {"lower line through two equal troughs", false, 2},
      {"upper line through four equal peaks", true, 4},
      {"lower line through four equal troughs", false, 4},
  };
  const Quotes q = quotes(42, 3000);
  for (const auto& c : cases) {
    const Pivots& pivots = c.upper ? q.peaks : q.troughs;
    // values is a copy, so the last width pivots can be set to one level without touching q.
    Series values = c.upper ? q.highs : q.lows;
    const double level = c.upper ? 1.19839 : 1.19161;
    for (std::size_t k = pivots.size() - c.width; k < pivots.size(); ++k) values[pivots[k]] = level;

    patterns::support::PivotFit fit;
    const patterns::helpers::LineFit* line = nullptr;
    // Every range is requested in order, as a detector would. line keeps the result of the final
    // range, which holds exactly the last width pivots.
    for (const auto& [first, last] : ranges(pivots, values.size(), c.width))
      line = &fit.over(pivots, first, last, values);
    // The slope must be exactly zero. The line must return the level exactly at the first and last
    // of these pivots, and also at values.size(), one bar past the series.
    EXPECT_EQ(line->slope(), 0.0) << c.name;
    for (std::size_t bar : {pivots[pivots.size() - c.width], pivots.back(), values.size()})
      EXPECT_EQ(line->at(static_cast<double>(bar)), level) << c.name << " at bar " << bar;
  }
}

// The cases pin the 2^53 boundary. 2*big^2 = 2^53 - 2^28 + 2 is exact and 3*big^2 is not. With
// bound 1000, 9007199254*10^6 = 9007199254000000 lies below 2^53 = 9007199254740992, while
// 9007199255*10^6 lies above it.
TEST(PatternsPivotFit, IntegerSumsAreExactOnlyBelowTwoToThe53) {
  struct Case {
    std::size_t count, bound;
    bool exact;
  };
  constexpr std::size_t big = (std::size_t{1} << 26) - 1;  // big * big = 2^52 - 2^27 + 1
  const std::vector<Case> cases = {
      {0, 0, true},          {5, 1, true},           {2, big, true},          {3, big, false},
      {1, big + 1, false},   {9007199254, 1000, true}, {9007199255, 1000, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(patterns::support::exact_integer_sums(c.count, c.bound), c.exact) << c.count << " below " << c.bound;
}

// Every lane of a batch, a short last batch included, against the plain sums
// of its bars; a lane over an infinite value has no line.
TEST(PatternsPivotFit, BarRunsAreFittedAsThePlainSumsFitThem) {
  // Runs starting near 290 cross the infinity at bar 300 once they are long enough.
  const Quotes q = quotes(7, 400);
  Series values = q.highs;
  values[300] = std::numeric_limits<double>::infinity();
  // Bit patterns are compared, so 0.0 and -0.0 differ and results must match exactly, while any
  // two NaNs count as equal.
  const auto same = [](double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b) || (std::isnan(a) && std::isnan(b));
  };
  // Lane j fits count bars from first + j. Lane counts below kLanes cover a short last batch.
  for (std::size_t count : {1, 2, 20, 33})
    for (std::size_t lanes = 1; lanes <= patterns::support::kLanes; ++lanes)
      for (std::size_t first : {0, 150, 290}) {
        const auto lines = patterns::support::fit_bar_runs(values, first, count, lanes);
        for (std::size_t j = 0; j < lanes; ++j) {
          patterns::support::LineSums sums;
          for (std::size_t b = first + j; b < first + j + count; ++b) sums.add(static_cast<double>(b), values[b]);
          const bool infinite = first + j <= 300 && 300 < first + j + count;
          // A run over the infinity must give NaN slope, intercept and mean. Any other run must
          // equal LineSums fed the same bars in ascending order.
          const auto want = infinite ? patterns::helpers::LineFit{{NAN, NAN}, NAN} : sums.fit();
          EXPECT_TRUE(same(lines[j].slope(), want.slope()) && same(lines[j].coefficients[1], want.coefficients[1]) &&
                      same(lines[j].mean, want.mean))
              << count << " bars from " << first + j << " in lane " << j << " of " << lanes;
        }
      }
}

// Range extremes and breakout searches against a plain scan, over a series
// with NaN and infinities, every range and every level in it.
TEST(PatternsRangeExtremes, AgreeWithAPlainScan) {
  // 37 pseudo-random values from 0 to 8, then NaN at 4 and 20, +inf at 11 and -inf at 30. Levels
  // add NaN, both infinities, 3.5 between integers, and every value itself so that ties are hit.
  Series values;
  std::uint32_t state = 12345;
  for (int i = 0; i < 37; ++i) {
    state = state * 1103515245u + 12345u;
    values.push_back(static_cast<double>((state >> 16) % 9));
  }
  values[4] = nan;
  values[20] = nan;
  values[11] = inf;
  values[30] = -inf;
  const std::size_t n = values.size();
  Series levels = {nan, -inf, inf, 3.5};
  for (double v : values) levels.push_back(v);

  for (bool highest : {true, false}) {
    // beyond is strict and reaching allows equality, which separates first_beyond from
    // first_reaching.
    const patterns::support::RangeExtremes tree(values, highest);
    const auto beyond = [&](double v, double level) { return highest ? v > level : v < level; };
    const auto reaching = [&](double v, double level) { return highest ? v >= level : v <= level; };
    for (std::size_t a = 0; a <= n; ++a) {
      for (std::size_t b = a; b <= n; ++b) {
        // The scan starts from the identity of its direction, so an empty range must give -inf for
        // highest and +inf for lowest. Any NaN in [a, b) makes the result NaN.
        double expected = highest ? -inf : inf;
        for (std::size_t i = a; i < b; ++i) {
          if (std::isnan(values[i])) { expected = nan; break; }
          if (beyond(values[i], expected)) expected = values[i];
        }
        const double got = tree.over(a, b);
        if (std::isnan(expected)) EXPECT_TRUE(std::isnan(got)) << a << ".." << b;
        else EXPECT_EQ(got, expected) << a << ".." << b << (highest ? " highest" : " lowest");
      }
      // The forward searches run from a to the end, while last_reaching looks only at bars before
      // a. A NaN level fails every comparison, so all three give npos.
      for (double level : levels) {
        std::size_t first = patterns::support::npos, reach = patterns::support::npos, last = patterns::support::npos;
        for (std::size_t i = a; i < n && first == patterns::support::npos; ++i)
          if (beyond(values[i], level)) first = i;
        for (std::size_t i = a; i < n && reach == patterns::support::npos; ++i)
          if (reaching(values[i], level)) reach = i;
        for (std::size_t i = a; i-- > 0 && last == patterns::support::npos;)
          if (reaching(values[i], level)) last = i;
        EXPECT_EQ(tree.first_beyond(a, level), first) << a << " " << level;
        EXPECT_EQ(tree.first_reaching(a, level), reach) << a << " " << level;
        EXPECT_EQ(tree.last_reaching(a, level), last) << a << " " << level;
      }
    }
  }
  // An empty series still answers: the empty range gives -inf, and no bar is beyond even -inf.
  const patterns::support::RangeExtremes empty(Series{}, true);
  EXPECT_EQ(empty.over(0, 0), -inf);
  EXPECT_EQ(empty.first_beyond(0, -inf), patterns::support::npos);
}

}  // namespace
