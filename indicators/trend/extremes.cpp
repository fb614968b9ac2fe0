#include <cmath>

#include "indicators/internal/primitives.hpp"
#include "indicators/utils/rolling.hpp"

namespace velmoric::indicators::trend {

namespace {

// The extreme of the expanding window, starting from the value at i itself:
// a NaN there gives NaN, NaN values elsewhere are skipped, and of equal
// extremes the value at i wins. A minimum is the negated maximum of the
// negated values.
Series moving_extreme(In values, std::size_t period, bool negate) {
  const std::size_t n = values.size();
  if (period <= 1) return Series(values.begin(), values.end());
  Series out(n);
  double* const o = out.data();
  const double* const v = values.data();
  using namespace utils::detail;
  auto at = [=](std::size_t i) __attribute__((always_inline)) { return d2_splat(negate ? -v[i] : v[i]); };
  window_max<PairMax>(n, period, at, [=](std::size_t i, D2 best) __attribute__((always_inline)) {
    const double e = d2_lo(d2_max(best, at(i)));
    o[i] = negate ? -e : e;
  });
  return out;
}

}  // namespace

Series moving_max(In values, std::size_t period) { return moving_extreme(values, period, false); }
Series moving_min(In values, std::size_t period) { return moving_extreme(values, period, true); }

}  // namespace velmoric::indicators::trend
