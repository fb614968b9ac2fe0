/*
 * Fills a series with fixed-lag differences, leaving NaN before the first full window.
 */
#include "indicators/momentum/momentum_index.hpp"

#include "indicators/internal/primitives.hpp"

namespace velmoric::indicators::momentum {

Series momentum_index(In values, std::optional<std::uint32_t> period) {
  const std::size_t n = values.size();
  const std::size_t p = period.value_or(14);
  if (p == 0 || n < p) return internal::nan_vec(n);
  Series out(n, kNaN);
  // With p = 3, out[2] is values[2] minus values[0].
  for (std::size_t i = p - 1; i < n; ++i) out[i] = values[i] - values[i + 1 - p];
  return out;
}

}  // namespace velmoric::indicators::momentum
