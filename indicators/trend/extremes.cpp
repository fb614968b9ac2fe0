#include <cmath>
#include <functional>

#include "indicators/internal/primitives.hpp"
#include "indicators/internal/window.hpp"

namespace velmoric::indicators::trend {

namespace {

// The extreme of the expanding window, starting from the value at i itself:
// a NaN there gives NaN, NaN values elsewhere are skipped, and of equal
// extremes the value at i wins.
template <class Better>
Series moving_extreme(In values, std::size_t period) {
  const std::size_t n = values.size();
  if (period <= 1) return Series(values.begin(), values.end());
  Series out(n);
  internal::ExtremeQueue<Better> queue(values, period);
  for (std::size_t i = 0; i < n; ++i) {
    queue.expire_before(i + 1 >= period ? i + 1 - period : 0);
    const double x = values[i];
    if (std::isnan(x)) {
      out[i] = x;
      continue;
    }
    queue.push(i);
    const double best = queue.front();
    out[i] = Better{}(best, x) ? best : x;
  }
  return out;
}

}  // namespace

Series moving_max(In values, std::size_t period) { return moving_extreme<std::greater<double>>(values, period); }
Series moving_min(In values, std::size_t period) { return moving_extreme<std::less<double>>(values, period); }

}  // namespace velmoric::indicators::trend
