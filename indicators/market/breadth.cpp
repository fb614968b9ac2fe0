/*
 * Computes two breadth measures from per-bar counts of advancing and declining issues: a running
 * tally that needs no checks, and a validated oscillator built from the internal difference and
 * EMA steps.
 */
#include "indicators/market/breadth.hpp"

#include <algorithm>

#include "indicators/internal/primitives.hpp"

namespace velmoric::indicators::market {

Series advance_decline_line(In advances, In declines) {
  const std::size_t n = std::min(advances.size(), declines.size());
  Series out(n);
  double line = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    // Example: advances 5, 3, 4 against declines 2, 3, 6 give 1, then 1 on the tie, then 0.
    if (advances[i] > declines[i]) line += 1.0;
    else if (declines[i] > advances[i]) line -= 1.0;
    out[i] = line;
  }
  return out;
}

Result<Series> mcclellan_oscillator(In advances, In declines) {
  constexpr std::size_t kFast = 19, kSlow = 39;
  if (advances.size() != declines.size())
    return std::unexpected(IndicatorError::invalid_input("Advances and declines arrays must be equal length"));
  if (advances.size() < kSlow)
    return std::unexpected(
        IndicatorError::invalid_input("Advances and declines arrays must have at least 39 data points"));
  // The checks run in order (equal length, at least 39 bars, then finite advances before finite
  // declines), so the first failure's error is the one returned.
  for (In side : {advances, declines})
    if (auto ok = check_finite(side); !ok) return std::unexpected(ok.error());
  const Series net = internal::difference(advances, declines);
  return internal::difference(internal::ema(net, kFast), internal::ema(net, kSlow));
}

}  // namespace velmoric::indicators::market
