#include "indicators/momentum/macd.hpp"

#include "indicators/internal/primitives.hpp"

namespace velmoric::indicators::momentum {

Result<MACDResult> macd(In closes, const std::optional<MACDConfig>& config) {
  const MACDConfig c = config::resolve(config);
  for (std::uint32_t period : {*c.fast_period, *c.slow_period, *c.signal_period})
    if (period == 0) return std::unexpected(IndicatorError::invalid_period(0));
  if (auto ok = check_finite(closes); !ok) return std::unexpected(ok.error());
  MACDResult out;
  out.macd = internal::difference(internal::ema(closes, *c.fast_period), internal::ema(closes, *c.slow_period));
  out.signal = internal::ema_from_first_value(out.macd, *c.signal_period);
  out.histogram = internal::difference(out.macd, out.signal);
  return out;
}

}  // namespace velmoric::indicators::momentum
