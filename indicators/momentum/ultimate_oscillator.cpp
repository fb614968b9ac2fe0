#include "indicators/momentum/ultimate_oscillator.hpp"

#include <cmath>

#include "indicators/internal/primitives.hpp"

namespace velmoric::indicators::momentum {

Series ultimate_oscillator(In highs, In lows, In closes, const std::optional<UltimateOscillatorIndicatorConfig>& config) {
  using R = UltimateOscillatorIndicatorConfig;
  const std::size_t n = highs.size();
  if (n == 0 || lows.size() != n || closes.size() != n) return {};
  // The first bar's own close stands in for the missing previous close.
  Series pressure(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double prev = closes[i == 0 ? 0 : i - 1];
    const double true_low = std::isnan(lows[i]) || prev < lows[i] ? prev : lows[i];
    pressure[i] = closes[i] - true_low;
  }
  const Series tr = internal::true_range(highs, lows, closes);
  const auto average = [&](std::size_t period) {
    Series ratio = internal::sma(pressure, period);
    const Series range = internal::sma(tr, period);
    for (std::size_t i = 0; i < n; ++i) ratio[i] = range[i] == 0.0 ? 0.0 : ratio[i] / range[i];
    return ratio;
  };
  const Series a1 = average(config::get(config, &R::period1));
  const Series a2 = average(config::get(config, &R::period2));
  const Series a3 = average(config::get(config, &R::period3));
  Series out(n);
  for (std::size_t i = 0; i < n; ++i) out[i] = ((a1[i] * 4.0 + a2[i] * 2.0) + a3[i]) * 100.0 / 7.0;
  return out;
}

}  // namespace velmoric::indicators::momentum
