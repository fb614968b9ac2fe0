#include "indicators/momentum/awesome_oscillator.hpp"

#include "indicators/internal/primitives.hpp"

namespace velmoric::indicators::momentum {

Result<Series> awesome_oscillator(In highs, In lows, const std::optional<AwesomeOscillatorConfig>& config) {
  const std::size_t fast = config::get(config, &AwesomeOscillatorConfig::fast_period);
  const std::size_t slow = config::get(config, &AwesomeOscillatorConfig::slow_period);
  if (fast == 0 || slow == 0) return std::unexpected(IndicatorError::invalid_period(0));
  if (auto ok = check_lengths({highs.size(), lows.size()}); !ok) return std::unexpected(ok.error());
  const Series median = internal::median_price(highs, lows);
  return internal::difference(internal::sma(median, fast), internal::sma(median, slow));
}

}  // namespace velmoric::indicators::momentum
