// Running window sums that stay as close to a fresh sum of each window as that
// fresh sum is to the exact one: terms are accumulated with compensation, and
// NaN and infinities are tallied apart so that they leave a window without
// poisoning the rest of the series.
#pragma once

#include <cmath>
#include <cstddef>
#include <limits>

#include "indicators/internal/window.hpp"

namespace velmoric::indicators::trend::detail {

using internal::CompensatedSum;

// Closed forms over window sizes (p (p + 1) / 2 and the like) are evaluated
// exactly before they become doubles.
__extension__ using Wide = unsigned __int128;

// Adds k * x together with the rounding error of the product.
inline void add_product(CompensatedSum& s, double k, double x) {
  const double p = k * x;
  s.add(p);
  s.add(std::fma(k, x, -p));
}

inline void add_sum(CompensatedSum& s, const CompensatedSum& t, double sign = 1.0) {
  s.add(sign * t.sum);
  s.add(sign * t.carry);
}

// The non-finite members of a window. enter/leave return the term's share of
// the finite sum (0 for a non-finite term).
class NonFiniteTally {
 public:
  double enter(double x) { return count(x, 1); }
  double leave(double x) { return count(x, -1); }
  // What summing the window afresh gives, with positive weights, when its
  // finite terms sum to `finite`.
  double resolve(double finite) const {
    constexpr double inf = std::numeric_limits<double>::infinity();
    if (nan_ > 0 || (pos_ > 0 && neg_ > 0)) return std::numeric_limits<double>::quiet_NaN();
    if (pos_ > 0) return inf;
    if (neg_ > 0) return -inf;
    return finite;
  }

 private:
  double count(double x, std::ptrdiff_t step) {
    if (std::isfinite(x)) return x;
    (std::isnan(x) ? nan_ : x > 0 ? pos_ : neg_) += step;
    return 0.0;
  }

  std::ptrdiff_t nan_ = 0, pos_ = 0, neg_ = 0;
};

}  // namespace velmoric::indicators::trend::detail
