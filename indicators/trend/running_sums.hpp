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

using internal::NonFiniteTally;

}  // namespace velmoric::indicators::trend::detail
