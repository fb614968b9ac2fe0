#include "indicators/internal/primitives.hpp"

namespace velmoric::indicators::trend {

Series rma(In values, std::size_t period) {
  const std::size_t n = values.size();
  if (period == 0) return internal::nan_vec(n);
  Series out(n);
  const double p = static_cast<double>(period);
  const double keep = static_cast<double>(period - 1);
  // The warm-up holds the running mean so far instead of NaN.
  double sum = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    if (i < period) {
      sum += values[i];
      out[i] = sum / static_cast<double>(i + 1);
    } else {
      out[i] = (out[i - 1] * keep + values[i]) / p;
    }
  }
  return out;
}

}  // namespace velmoric::indicators::trend
