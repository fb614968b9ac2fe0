/*
 * Checks the bar-signal helpers. Level and series crossings compare bar i with bar i-1 and are
 * false when either bar is missing or a value is NaN. Window extremes scan the bars ending at an
 * index, skip NaN and clip the window to the series. Empty or all-NaN windows give -infinity for
 * highest and +infinity for lowest.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "strategies/utils/signals.hpp"

namespace velmoric::strategies::signals {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(RunnerSignals, LevelCrossings) {
  struct Case {
    std::vector<double> s;
    std::size_t i;
    double level;
    bool above, below;
  };
  // Crossing above needs the previous bar at or below the level and the current bar strictly above
  // it, and crossing below mirrors that. Infinities compare like ordinary numbers.
  const Case cases[] = {
      {{30, 31}, 1, 30, true, false},   // from the level counts
      {{29, 30}, 1, 30, false, false},  // onto the level does not
      {{31, 30}, 1, 30, false, false},
      {{30, 29}, 1, 30, false, true},
      {{30, 30, 31}, 2, 30, true, false},
      {{20, 40}, 0, 30, false, false},  // no previous bar
      {{20, 40}, 2, 30, false, false},  // past the end
      {{kNaN, 40}, 1, 30, false, false},
      {{40, kNaN}, 1, 30, false, false},
      {{20, 40}, 1, kNaN, false, false},
      {{-kInf, 5}, 1, 0, true, false},
      {{5, -kInf}, 1, 0, false, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(crossed_above(c.s, c.i, c.level), c.above) << c.s[0] << " " << c.i << " " << c.level;
    EXPECT_EQ(crossed_below(c.s, c.i, c.level), c.below) << c.s[0] << " " << c.i << " " << c.level;
  }
}

TEST(RunnerSignals, SeriesCrossings) {
  struct Case {
    std::vector<double> a, b;
    std::size_t i;
    bool over, under;
  };
  // crossover needs a at or below b on the previous bar and strictly above it on bar i, so {1, 3}
  // against {1, 2} crosses while {2, 3} does not. Bars past the shorter series never cross.
  const Case cases[] = {
      {{1, 3}, {1, 2}, 1, true, false},
      {{2, 3}, {1, 2}, 1, false, false},
      {{1, 1}, {1, 2}, 1, false, true},
      {{3, 1}, {2, 2}, 1, false, true},
      {{1, 3}, {1, 2}, 0, false, false},
      {{1, 2, 3, 4, 5}, {5, 4, 3}, 3, false, false},  // beyond the shorter series
      {{1, 5, 3}, {9, 4, 9}, 2, false, true},
      {{kNaN, 3}, {1, 2}, 1, false, false},
      {{1, 3}, {1, kNaN}, 1, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(crossover(c.a, c.b, c.i), c.over) << c.i;
    EXPECT_EQ(crossunder(c.a, c.b, c.i), c.under) << c.i;
    // Swapping the operands turns every crossunder into a crossover.
    EXPECT_EQ(crossunder(c.a, c.b, c.i), crossover(c.b, c.a, c.i));
  }
}

TEST(RunnerSignals, WindowExtremes) {
  const std::vector<double> v{1, kNaN, 3};
  // highest(v, end, length) covers the length bars ending at end, here indices 0 to 2, with the
  // NaN at index 1 skipped.
  EXPECT_EQ(highest(v, 2, 3), 3);
  EXPECT_EQ(lowest(v, 2, 3), 1);
  EXPECT_EQ(highest(v, 2, 1), 3);
  EXPECT_EQ(lowest(v, 1, 2), 1);
  const std::vector<double> nan{kNaN, kNaN};
  EXPECT_EQ(highest(nan, 1, 2), -kInf);
  EXPECT_EQ(lowest(nan, 1, 2), kInf);
  EXPECT_EQ(highest(v, 2, 0), -kInf);
  EXPECT_EQ(lowest(v, 2, 0), kInf);
  // Windows reaching outside the series are clipped, never read outside.
  EXPECT_EQ(highest(v, 1, 100), 1);
  // An end past the series is clipped too: indices 2 and 3 leave only index 2, while indices 9 and
  // 10 leave nothing.
  EXPECT_EQ(highest(v, 3, 2), 3);
  EXPECT_EQ(highest(v, 10, 2), -kInf);
  EXPECT_EQ(lowest(std::vector<double>{}, 0, 5), kInf);
  // Maximal end and length still give the whole-series maximum, 3.
  EXPECT_EQ(highest(v, std::numeric_limits<std::size_t>::max(), std::numeric_limits<std::size_t>::max()), 3);

  const std::vector<double> highs{5, 9, kNaN, 7}, lows{4, kNaN, 2, 6};
  // Over indices 1 to 3 the highs give 9 and the lows give 2, each skipping its own NaN, which
  // matches separate highest and lowest calls.
  const auto e = highest_lowest(highs, lows, 3, 3);
  EXPECT_EQ(e.high, 9);
  EXPECT_EQ(e.low, 2);
  EXPECT_EQ(e.high, highest(highs, 3, 3));
  EXPECT_EQ(e.low, lowest(lows, 3, 3));
}

}  // namespace
}  // namespace velmoric::strategies::signals
