/*
 * Computes the percentage volume oscillator from a fast and a slow EMA of the volumes. It then
 * derives a signal EMA of that oscillator and the histogram of their difference, all as long as
 * the volumes.
 */
#include "indicators/momentum/volume_oscillator.hpp"

#include "indicators/internal/primitives.hpp"

namespace velmoric::indicators::momentum {

PercentageVolumeOscillatorResult percentage_volume_oscillator(
    In volumes, const std::optional<PercentageVolumeOscillatorConfig>& config) {
  const PercentageVolumeOscillatorConfig c = config::resolve(config);
  const Series fast = internal::ema(volumes, *c.fast_period);
  const Series slow = internal::ema(volumes, *c.slow_period);
  PercentageVolumeOscillatorResult out;
  // Each value is the EMA gap in percent of the slow EMA; e.g. fast 110 and slow 100 give 10. A
  // slow EMA of exactly 0 gives 0.0 instead of an infinity.
  out.pvo_result.resize(volumes.size());
  for (std::size_t i = 0; i < volumes.size(); ++i)
    out.pvo_result[i] = slow[i] == 0.0 ? 0.0 : (fast[i] - slow[i]) / slow[i] * 100.0;
  out.signal_period = internal::ema_from_first_value(out.pvo_result, *c.signal_period);
  out.histogram = internal::difference(out.pvo_result, out.signal_period);
  return out;
}

}  // namespace velmoric::indicators::momentum
