#include "indicators/utils/rolling.hpp"

#include <cmath>
#include <limits>

#include "indicators/internal/primitives.hpp"

namespace velmoric::indicators::utils {

namespace {

// Full windows only; NaN values are ignored, and a window of NaN values
// alone gives the extreme's starting point, the opposite infinity. A minimum
// is the negated maximum of the negated values.
Series rolling_extreme(In values, std::size_t window, bool negate) {
  const std::size_t n = values.size();
  if (window == 0 || window > n) return internal::nan_vec(n);
  Series out(n);
  double* const o = out.data();
  const double* const v = values.data();
  using namespace detail;
  detail::window_max<PairMax>(
      n, window, [=](std::size_t i) __attribute__((always_inline)) { return d2_splat(negate ? -v[i] : v[i]); },
      [=](std::size_t i, D2 best) __attribute__((always_inline)) {
        o[i] = i + 1 >= window ? (negate ? -d2_lo(best) : d2_lo(best)) : kNaN;
      });
  return out;
}

}  // namespace

Series rolling_max(In values, std::size_t window) { return rolling_extreme(values, window, false); }
Series rolling_min(In values, std::size_t window) { return rolling_extreme(values, window, true); }

}  // namespace velmoric::indicators::utils
