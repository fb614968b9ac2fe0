/*
 * Computes the typical prices from the anchor onward only, then keeps running sums of price times
 * volume and of volume.
 */
#include "indicators/volume/anchored_vwap.hpp"

#include "indicators/trend/typical_price.hpp"

namespace velmoric::indicators::volume {

Series anchored_vwap(In highs, In lows, In closes, In volumes, std::size_t anchor) {
  if (!check_lengths({highs.size(), lows.size(), closes.size(), volumes.size()})) return {};
  const std::size_t n = highs.size();
  Series out(n, kNaN);
  if (anchor >= n) return out;
  const Series typical =
      trend::typical_price::unchecked(highs.subspan(anchor), lows.subspan(anchor), closes.subspan(anchor));
  double pv = 0.0, v = 0.0;
  for (std::size_t i = anchor; i < n; ++i) {
    pv += typical[i - anchor] * volumes[i];
    v += volumes[i];
    out[i] = pv / v;
  }
  return out;
}

}  // namespace velmoric::indicators::volume
