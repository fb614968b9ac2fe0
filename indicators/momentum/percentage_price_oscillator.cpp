/*
 * Builds the oscillator from a fast and a slow exponential average of the prices. It then derives
 * the signal average and the histogram from the finished oscillator series, so the three outputs
 * are computed in that order.
 */
#include "indicators/momentum/percentage_price_oscillator.hpp"

#include <cmath>

#include "indicators/internal/primitives.hpp"
#include "indicators/momentum/period_check.hpp"

namespace velmoric::indicators::momentum {

Result<PercentagePriceOscillatorResult> percentage_price_oscillator(
    In prices, const std::optional<PercentagePriceOscillatorConfig>& config) {
  const PercentagePriceOscillatorConfig c = config::resolve(config);
  if (auto ok = check_periods({*c.fast_period, *c.slow_period, *c.signal_period}); !ok)
    return std::unexpected(ok.error());
  const Series fast = internal::ema(prices, *c.fast_period);
  const Series slow = internal::ema(prices, *c.slow_period);
  PercentagePriceOscillatorResult out;
  out.ppo_result.resize(prices.size());
  for (std::size_t i = 0; i < prices.size(); ++i) {
    // A bar lacking either average stays NaN, which also moves where the signal average starts;
    // fast 102 and slow 100 give 2 / 100 * 100 = 2 percent.
    if (std::isnan(fast[i]) || std::isnan(slow[i])) out.ppo_result[i] = kNaN;
    else if (slow[i] == 0.0) out.ppo_result[i] = 0.0;
    else out.ppo_result[i] = (fast[i] - slow[i]) / slow[i] * 100.0;
  }
  out.signal = internal::ema_from_first_value(out.ppo_result, *c.signal_period);
  out.histogram = internal::difference(out.ppo_result, out.signal);
  return out;
}

}  // namespace velmoric::indicators::momentum
