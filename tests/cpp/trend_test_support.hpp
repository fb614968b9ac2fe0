// The shared series fixtures, with the defaults the trend and candlestick
// tests use most.
#pragma once

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "osc_support.hpp"

namespace trend_test {

namespace vi = velmoric::indicators;
using vi::In;
using vi::Series;
using osc_test::Inf;
using osc_test::NaN;
using osc_test::random_walk;

inline const std::string& kZeroPeriod = osc_test::kPeriodError;
inline const std::string kNonFinite = "Input contains a non-finite value (NaN or Infinity)";

inline std::string error_of(const auto& result) { return osc_test::error_text(result); }

// Exact (sign included) unless a relative tolerance is given.
inline void expect_series(const Series& got, const Series& want, double tol = 0.0, const std::string& what = "") {
  osc_test::expect_series(got, want, tol, what);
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
inline void expect_near_fresh(const Series& got, const Series& want, In v, std::size_t period, double tol,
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

}  // namespace trend_test
