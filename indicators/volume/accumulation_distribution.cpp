#include "indicators/volume/accumulation_distribution.hpp"

#include "indicators/volume/flow.hpp"
#include "indicators/volume/generated_series.hpp"

namespace velmoric::indicators::volume {

Series accumulation_distribution(In highs, In lows, In closes, In volumes) {
  const std::size_t n = highs.size();
  if (lows.size() != n || closes.size() != n || volumes.size() != n) return {};
  double total = 0.0;
  return indicators::detail::generate_series(n, [&](std::size_t i) {
    total = total + money_flow_multiplier(highs[i], lows[i], closes[i]) * volumes[i];
    return total;
  });
}

}  // namespace velmoric::indicators::volume
