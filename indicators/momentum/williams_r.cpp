#include "indicators/momentum/williams_r.hpp"

#include <cmath>

#include "indicators/internal/primitives.hpp"

namespace velmoric::indicators::momentum {

Result<Series> williams_r(In highs, In lows, In closes, std::optional<std::uint32_t> period) {
  const std::size_t p = period.value_or(14);
  if (p == 0) return std::unexpected(IndicatorError::invalid_period(0));
  if (auto ok = check_lengths({highs.size(), lows.size(), closes.size()}); !ok) return std::unexpected(ok.error());
  const Series hh = trend::moving_max(highs, p);
  const Series ll = trend::moving_min(lows, p);
  Series out(highs.size());
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double range = hh[i] - ll[i];
    out[i] = std::fabs(range) > 1e-10 ? (hh[i] - closes[i]) / range * -100.0 : 0.0;
  }
  return out;
}

}  // namespace velmoric::indicators::momentum
