/*
 * Computes a volume-weighted average price for every bar. The price series is picked from the
 * config. Unanchored, it divides rolling sums of price times volume by rolling sums of volume.
 * Anchored, it divides session totals, taken as differences of running totals over the whole
 * series.
 */
#include "indicators/volume/vwap.hpp"

#include "indicators/internal/primitives.hpp"
#include "indicators/trend/typical_price.hpp"

namespace velmoric::indicators::volume {

Series vwap(In highs, In lows, In closes, In volumes, std::optional<VWAPConfig> config) {
  if (!check_lengths({highs.size(), lows.size(), closes.size(), volumes.size()})) return {};
  const std::size_t n = closes.size();
  Series typical;
  In price = closes;
  // `typical` is declared outside this branch so that it lives as long as `price`, which is set
  // from it here.
  if (config::get(config, &VWAPConfig::price_source) == "hlc3") {
    typical = trend::typical_price::unchecked(highs, lows, closes);
    price = typical;
  }
  const auto ratio = [](double pv, double v) { return v == 0.0 ? 0.0 : pv / v; };
  Series out(n);
  if (!config::get(config, &VWAPConfig::anchored)) {
    Series pv(n);
    for (std::size_t i = 0; i < n; ++i) pv[i] = price[i] * volumes[i];
    const std::size_t period = config::get(config, &VWAPConfig::period);
    const Series s = internal::moving_sum(pv, period), v = internal::moving_sum(volumes, period);
    for (std::size_t i = 0; i < n; ++i) out[i] = ratio(s[i], v[i]);
    return out;
  }
  const std::size_t given = config::get(config, &VWAPConfig::session_length);
  const std::size_t session = given == 0 ? n : given;
  // Each session is read off the running totals over the whole series.
  double cpv = 0.0, cv = 0.0, base_pv = 0.0, base_v = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    // With a session of 3, the bases are captured at bars 3, 6, … before that bar is added, so bar
    // 4 averages bars 3 and 4 only. `session` is n when 0 is given, and the loop does not run when
    // n is 0, so the modulo never divides by 0.
    if (i > 0 && i % session == 0) {
      base_pv = cpv;
      base_v = cv;
    }
    cpv += price[i] * volumes[i];
    cv += volumes[i];
    out[i] = ratio(cpv - base_pv, cv - base_v);
  }
  return out;
}

}  // namespace velmoric::indicators::volume
