/*
 * Provides the series forms of roc and kst; kst sizes both outputs to the input and lets
 * for_each_kst write each bar's line and signal into them by index.
 */
#include "indicators/momentum/kst.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "indicators/internal/primitives.hpp"
#include "indicators/internal/generated_series.hpp"

namespace velmoric::indicators::momentum {

Series roc(In values, std::size_t period) {
  Series out(values.size(), kNaN);
  for (std::size_t i = period; i < values.size(); ++i) {
    const double base = values[i - period];
    // Example: values 50 and then 55 with period 1 give (55 - 50) / 50 * 100 = 10.
    if (base != 0.0 && !std::isnan(base)) out[i] = (values[i] - base) / std::fabs(base) * 100.0;
  }
  return out;
}

KSTResult kst(In closes, const std::optional<KSTIndicatorConfig>& config) {
  KSTResult out;
  out.kst.resize(closes.size());
  out.signal.resize(closes.size());
  double *line = out.kst.data(), *signal = out.signal.data();
  for_each_kst(closes, config, [&](std::size_t i, double k, double s) {
    line[i] = k;
    signal[i] = s;
  });
  return out;
}

}  // namespace velmoric::indicators::momentum
