// Hand-built bar series that form the chart patterns, shared by the tests of
// the detectors and of the strategies built on them.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "indicators/internal/error.hpp"

namespace velmoric::pattern_fixtures {

using indicators::Series;

struct Bars {
  Series highs, lows, closes;
  std::size_t size() const { return closes.size(); }
};

// Closes along straight segments between (bar, close) waypoints, highs and
// lows `spread` above and below them.
inline Bars path(const std::vector<std::pair<std::size_t, double>>& points, double spread = 0.5) {
  Bars b;
  for (std::size_t k = 1; k < points.size(); ++k) {
    const auto [x0, y0] = points[k - 1];
    const auto [x1, y1] = points[k];
    for (std::size_t x = (k == 1 ? x0 : x0 + 1); x <= x1; ++x)
      b.closes.push_back(y0 + (y1 - y0) * static_cast<double>(x - x0) / static_cast<double>(x1 - x0));
  }
  for (double c : b.closes) {
    b.highs.push_back(c + spread);
    b.lows.push_back(c - spread);
  }
  return b;
}

// Prices reflected about `axis`: tops become bottoms, highs become lows.
inline Bars mirror(const Bars& b, double axis) {
  Bars m;
  for (std::size_t i = 0; i < b.size(); ++i) {
    m.highs.push_back(axis - b.lows[i]);
    m.lows.push_back(axis - b.highs[i]);
    m.closes.push_back(axis - b.closes[i]);
  }
  return m;
}

// Peaks every 10 bars from bar 65 to 115 with highs on 100 + up * (x - 65),
// troughs 5 bars after each with lows on 90 + low * (x - 70); after the last
// trough (bar 120) the close moves to `target` at bar 125 and stays there.
inline Bars channel(double up, double low, double target, std::size_t n = 131) {
  std::vector<std::pair<std::size_t, double>> points = {{0, 95}, {60, 95}};
  for (std::size_t x = 65; x <= 120; x += 5) {
    const double v = x % 10 == 5 ? 100 + up * static_cast<double>(x - 65) - 0.5
                                 : 90 + low * static_cast<double>(x - 70) + 0.5;
    points.push_back({x, v});
  }
  points.push_back({125, target});
  points.push_back({n - 1, target});
  return path(points);
}

// A pole from a low of 100 at bar 0 to a high of `pole_top` at bar 9, a flat
// consolidation with highs 104.1 over bars 10 to 20, and a close of 107 at
// `jump`; only bar 20 sees a pole strong enough.
inline Bars flag(double pole_top, std::size_t jump = 22, std::size_t n = 25) {
  Bars b;
  for (std::size_t i = 0; i < n; ++i) {
    const double c = i < 10 ? 100.1 + 0.39 * static_cast<double>(i) : (i == jump ? 107 : 104);
    b.closes.push_back(c);
    b.highs.push_back(c + 0.1);
    b.lows.push_back(c - 0.1);
  }
  b.lows[0] = 100;
  b.highs[9] = pole_top;
  return b;
}

// Rims of high 100 at bars 5 and 23 over a bottom low of 85 at bar 15 (depth
// 0.15), a handle over bars 24 to 29 whose lows dip to 96 and whose highs top
// out at 99.5, then a close of 100 at bar 31.
inline Bars cup_fixture() {
  Bars b = path({{0, 95}, {5, 99.5}, {15, 85.5}, {23, 99.5}, {24, 99}, {26, 96.5}, {29, 98.5}, {30, 99}, {31, 100},
                 {34, 101}});
  b.highs[5] = b.highs[23] = 100;
  b.lows[15] = 85;
  return b;
}

// Closes on 100 + 0.05 (x - 10)^2 up to bar 19, then 106: the close crosses
// the window's midpoint level 105.5 at bar 20.
inline Bars bowl() {
  Bars b{Series(22, 0.0), Series(22, 0.0), Series(22, 106.0)};
  for (std::size_t x = 0; x < 20; ++x) b.closes[x] = 100 + 0.05 * (static_cast<double>(x) - 10) * (static_cast<double>(x) - 10);
  return b;
}

// Peaks every 8 bars from bar 10 with highs 104, 106, 108 then 106, 104, 102,
// troughs 4 bars after each with lows 96, 94, 92 then 94, 96, 98; the close
// jumps to 103 at bar 56, above the narrowing upper line (100.5) by 2.5 %.
inline Bars diamond_fixture() {
  return path({{0, 100}, {10, 103.5}, {14, 96.5}, {18, 105.5}, {22, 94.5}, {26, 107.5}, {30, 92.5}, {34, 105.5},
               {38, 94.5}, {42, 103.5}, {46, 96.5}, {50, 101.5}, {54, 98.5}, {55, 99.5}, {56, 103}, {59, 103}});
}

// Troughs with lows 100, `t1`, `t2` at bars 5, 17, 29 and peaks with highs 110
// and `p2` at bars 11 and 23: wave 1 of 10, a 0.6 retracement, wave 3 of 20
// retraced by 0.4 with the defaults. The impulse confirms at bar 30 and the
// pullback from the first peak at bar 24.
inline Bars impulse(double t1 = 104, double p2 = 124, double t2 = 116) {
  return path({{0, 105}, {5, 100.5}, {11, 109.5}, {17, t1 + 0.5}, {23, p2 - 0.5}, {29, t2 + 0.5}, {35, 130}});
}

// Bars 0 to 19 range from 100 to `top`; bar 22 sweeps down to `sweep`; the
// close stands at 100.5 and at `last` on bar 25.
inline Bars accumulation(double top = 101, double sweep = 99, double last = 101.5, double sweep_high = 101) {
  Bars b{Series(26, top), Series(26, 100.0), Series(26, 100.5)};
  b.lows[22] = sweep;
  b.highs[21] = sweep_high;
  b.closes[25] = last;
  return b;
}

}  // namespace velmoric::pattern_fixtures
