/*
 * Places the close between the window's highest high and lowest low as a percentage, then averages
 * it into K and D.
 */
#include "indicators/trend/random_index.hpp"

#include <cmath>

#include "indicators/internal/primitives.hpp"

namespace velmoric::indicators::trend {

RandomIndexResult random_index(In highs, In lows, In closes, std::size_t r_period, std::size_t k_period,
                               std::size_t d_period) {
  const std::size_t n = highs.size();
  Series raw = moving_max(highs, r_period);
  // Cutting lows to the highs' length means longer lows and closes are read only that far.
  const Series lowest = moving_min(lows.first(n), r_period);
  for (std::size_t i = 0; i < n; ++i) {
    const double range = raw[i] - lowest[i];
    // A range within 1e-10 of zero gives 0 instead of a division.
    raw[i] = std::fabs(range) > 1e-10 ? 100.0 * (closes[i] - lowest[i]) / range : 0.0;
  }
  RandomIndexResult out;
  out.k = internal::sma(raw, k_period);
  out.d = internal::sma(out.k, d_period);
  out.j.resize(n);
  for (std::size_t i = 0; i < n; ++i) out.j[i] = 3.0 * out.k[i] - 2.0 * out.d[i];
  return out;
}

}  // namespace velmoric::indicators::trend
