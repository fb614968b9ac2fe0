// Guards of the breadth and Revin momentum computations that the Python
// functions' own length checks keep out of reach.
#include <gtest/gtest.h>

#include <vector>

#include "indicators/market/breadth.hpp"
#include "indicators/momentum/revin_momentum_oscillator.hpp"
#include "indicators/momentum/value_when.hpp"

namespace vi = velmoric::indicators;

TEST(BreadthGuards, UnequalSeries) {
  const std::vector<double> a(40, 1.0), b(39, 1.0);
  auto r = vi::market::mcclellan_oscillator(a, b);
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error().message(), "Advances and declines arrays must be equal length");
  EXPECT_EQ(vi::market::advance_decline_line(a, b).size(), 39u);
  EXPECT_EQ(vi::momentum::value_when(a, b).size(), 39u);
}

TEST(RevinMomentumGuards, UnequalSeriesBeforeNonFinite) {
  const std::vector<double> h(5, 2.0), l{1.0, 1.0, 1.0, 1.0}, c(5, vi::kNaN);
  auto r = vi::momentum::revin_momentum_oscillator(h, l, c);
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error().message(), "Arrays must have equal length: Array at index 1 has length 4, expected 5");
}
