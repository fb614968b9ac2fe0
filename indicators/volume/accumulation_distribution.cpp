#include "indicators/volume/accumulation_distribution.hpp"

#include <cmath>

namespace velmoric::indicators::volume {

Series accumulation_distribution(In highs, In lows, In closes, In volumes) {
  const std::size_t n = highs.size();
  if (lows.size() != n || closes.size() != n || volumes.size() != n) return {};
  Series out(n);
  double total = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const double range = highs[i] - lows[i];
    const double multiplier =
        std::fabs(range) > 1e-10 ? ((closes[i] - lows[i]) - (highs[i] - closes[i])) / range : 0.0;
    total = total + multiplier * volumes[i];
    out[i] = total;
  }
  return out;
}

}  // namespace velmoric::indicators::volume
