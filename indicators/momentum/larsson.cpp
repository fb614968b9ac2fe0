/*
 * Smooths each bar's median of high and low with four averages of different lengths and reduces
 * three comparisons among them to a three-level signal, next to the shortest and longest average.
 */
#include "indicators/momentum/larsson.hpp"

#include <cmath>

#include "indicators/internal/primitives.hpp"

namespace velmoric::indicators::momentum {

LarssonResult larsson(In highs, In lows) {
  const std::size_t n = highs.size();
  if (lows.size() < n) return {};
  const Series median = internal::median_price(highs, lows);
  LarssonResult out;
  out.v1 = internal::smma(median, 15);
  const Series b = internal::smma(median, 19);
  const Series c = internal::smma(median, 25);
  out.v2 = internal::smma(median, 29);
  const Series& a = out.v1;
  const Series& d = out.v2;
  out.signal.assign(n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    if (std::isnan(a[i]) || std::isnan(b[i]) || std::isnan(c[i]) || std::isnan(d[i])) continue;
    // Counts how many of the three comparisons hold: a below b and d but c above d gives 2, so the
    // bar's signal is 1.
    const int rising = int(a[i] < b[i]) + int(a[i] < d[i]) + int(c[i] < d[i]);
    out.signal[i] = rising == 3 ? 2 : rising == 0 ? 0 : 1;
  }
  return out;
}

}  // namespace velmoric::indicators::momentum
