#include "indicators/volume/accumulation_distribution.hpp"

#include "indicators/volume/flow.hpp"

namespace velmoric::indicators::volume {

void accumulation_distribution_into(In highs, In lows, In closes, In volumes, std::span<double> out) {
  double total = 0.0;
  for (std::size_t i = 0; i < highs.size(); ++i) {
    total = total + money_flow_multiplier(highs[i], lows[i], closes[i]) * volumes[i];
    out[i] = total;
  }
}

Series accumulation_distribution(In highs, In lows, In closes, In volumes) {
  const std::size_t n = highs.size();
  if (lows.size() != n || closes.size() != n || volumes.size() != n) return {};
  Series out(n);
  accumulation_distribution_into(highs, lows, closes, volumes, out);
  return out;
}

}  // namespace velmoric::indicators::volume
