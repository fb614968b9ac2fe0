/*
 * Builds the Chaikin oscillator by computing the accumulation/distribution line once and keeping
 * it in the result next to its fast EMA minus its slow EMA.
 */
#include "indicators/momentum/chaikin_oscillator.hpp"

#include "indicators/internal/primitives.hpp"
#include "indicators/volume/accumulation_distribution.hpp"

namespace velmoric::indicators::momentum {

ChaikinOscillatorResult chaikin_oscillator(In highs, In lows, In closes, In volumes,
                                           const std::optional<ChaikinOscillatorConfig>& config) {
  const ChaikinOscillatorConfig c = config::resolve(config);
  ChaikinOscillatorResult out;
  out.ad_result = volume::accumulation_distribution(highs, lows, closes, volumes);
  // The fast EMA comes first, so the result is positive while the line's short average sits above
  // its long one.
  out.cmo_result = internal::difference(internal::ema(out.ad_result, *c.fast_period),
                                        internal::ema(out.ad_result, *c.slow_period));
  return out;
}

}  // namespace velmoric::indicators::momentum
