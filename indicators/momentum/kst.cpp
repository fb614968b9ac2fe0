#include "indicators/momentum/kst.hpp"

#include <cmath>

#include "indicators/internal/primitives.hpp"

namespace velmoric::indicators::momentum {

Series roc(In values, std::size_t period) {
  Series out(values.size(), kNaN);
  for (std::size_t i = period; i < values.size(); ++i) {
    const double base = values[i - period];
    if (base != 0.0 && !std::isnan(base)) out[i] = (values[i] - base) / std::fabs(base) * 100.0;
  }
  return out;
}

KSTResult kst(In closes, const std::optional<KSTIndicatorConfig>& config) {
  const KSTIndicatorConfig c = config::resolve(config);
  const auto smoothed = [&](std::uint32_t roc_period, std::uint32_t sma_period) {
    return internal::sma(roc(closes, roc_period), sma_period);
  };
  const Series m1 = smoothed(*c.roc1_period, *c.sma1_period);
  const Series m2 = smoothed(*c.roc2_period, *c.sma2_period);
  const Series m3 = smoothed(*c.roc3_period, *c.sma3_period);
  const Series m4 = smoothed(*c.roc4_period, *c.sma4_period);
  KSTResult out;
  out.kst.resize(closes.size());
  for (std::size_t i = 0; i < closes.size(); ++i) out.kst[i] = ((m1[i] + m2[i]) + m3[i]) + m4[i];
  out.signal = internal::sma(out.kst, *c.signal_period);
  return out;
}

}  // namespace velmoric::indicators::momentum
