#include <cmath>
#include <functional>
#include <limits>

#include "indicators/internal/primitives.hpp"
#include "indicators/internal/window.hpp"

namespace velmoric::indicators::utils {

namespace {

// Full windows only; NaN values are ignored, and a window of NaN values
// alone gives the extreme's starting point, the opposite infinity.
template <class Better>
Series rolling_extreme(In values, std::size_t window, double start) {
  const std::size_t n = values.size();
  if (window == 0 || window > n) return internal::nan_vec(n);
  Series out(n, kNaN);
  internal::ExtremeQueue<Better> queue(values, window);
  for (std::size_t i = 0; i < n; ++i) {
    queue.expire_before(i + 1 >= window ? i + 1 - window : 0);
    if (!std::isnan(values[i])) queue.push(i);
    if (i + 1 >= window) out[i] = queue.empty() ? start : queue.front();
  }
  return out;
}

}  // namespace

Series rolling_max(In values, std::size_t window) {
  return rolling_extreme<std::greater<double>>(values, window, -std::numeric_limits<double>::infinity());
}
Series rolling_min(In values, std::size_t window) {
  return rolling_extreme<std::less<double>>(values, window, std::numeric_limits<double>::infinity());
}

}  // namespace velmoric::indicators::utils
