// Fixtures and comparisons shared by the oscillator and statistics tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "indicators/internal/error.hpp"

namespace osc_test {

using velmoric::indicators::Series;

inline const double NaN = std::numeric_limits<double>::quiet_NaN();
inline const double Inf = std::numeric_limits<double>::infinity();
inline const std::string kPeriodError = "Period must be greater than 0, got 0";

inline std::string error_text(const auto& result) { return result ? std::string("ok") : result.error().message(); }

// NaN must meet NaN and infinities must match; other values lie within tol
// relative to max(1, |want|). tol 0 asks for the same value with the same
// sign, so that a -0.0 shows.
inline void expect_series(const Series& got, const Series& want, double tol, const std::string& what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < got.size(); ++i) {
    if (std::isnan(want[i])) {
      EXPECT_TRUE(std::isnan(got[i])) << what << " at " << i << ": " << got[i];
    } else if (tol == 0.0 || std::isinf(want[i])) {
      EXPECT_EQ(got[i], want[i]) << what << " at " << i;
      EXPECT_EQ(std::signbit(got[i]), std::signbit(want[i])) << what << " sign at " << i;
    } else {
      EXPECT_NEAR(got[i], want[i], tol * std::max(1.0, std::fabs(want[i]))) << what << " at " << i;
    }
  }
}

inline Series random_walk(std::mt19937_64& rng, std::size_t n, double start, double step) {
  std::normal_distribution<double> move(0.0, step);
  Series out(n);
  double x = start;
  for (double& v : out) v = x += move(rng);
  return out;
}

// A long walk of prices near 1e5 with rare spikes up to 30 times the price:
// long enough for running sums to be restarted many times over.
inline Series spiky_walk(std::mt19937_64& rng, std::size_t n) {
  Series v = random_walk(rng, n, 1e5, 100.0);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  for (double& x : v)
    if (u(rng) < 0.001) x *= 2.0 + 28.0 * u(rng);
  return v;
}

// Within tol of a fresh computation per window, relative to the window's
// largest value (a result can cancel digits of it) or to the result.
inline void expect_near_fresh(const Series& got, const Series& want, velmoric::indicators::In v, std::size_t period, double tol,
                              const std::string& what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < got.size(); ++i) {
    if (std::isnan(want[i])) {
      ASSERT_TRUE(std::isnan(got[i])) << what << " at " << i;
      continue;
    }
    double scale = std::fabs(want[i]);
    for (std::size_t j = i + 1 - period; j <= i; ++j) scale = std::max(scale, std::fabs(v[j]));
    ASSERT_NEAR(got[i], want[i], tol * scale) << what << " at " << i;
  }
}

// Turns about `share` of the values into NaN and, when asked, half as many
// again into infinities of either sign.
inline void sprinkle(std::mt19937_64& rng, Series& v, double share, bool infinities) {
  std::uniform_real_distribution<double> u(0.0, 1.0);
  for (double& x : v) {
    const double r = u(rng);
    if (r < share) x = NaN;
    else if (infinities && r < 1.5 * share) x = r < 1.25 * share ? Inf : -Inf;
  }
}

}  // namespace osc_test
