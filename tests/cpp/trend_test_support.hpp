// The shared series fixtures, with the defaults the trend and candlestick
// tests use most.
#pragma once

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

using osc_test::expect_near_fresh;
using osc_test::spiky_walk;

}  // namespace trend_test
