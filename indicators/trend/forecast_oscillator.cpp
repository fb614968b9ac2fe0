/*
 * Fits one least-squares line to the whole series, value against position, and reports each
 * value's percentage distance from it. Compensated sums give the mean, then sums of products
 * centred on the means give the slope.
 */
#include "indicators/trend/forecast_oscillator.hpp"

#include <cmath>

#include "indicators/internal/window.hpp"

namespace velmoric::indicators::trend {

Result<Series> chande_forecast_oscillator(In values) {
  if (values.empty()) return std::unexpected(IndicatorError::invalid_input("Array cannot be empty"));
  if (auto ok = check_finite(values); !ok) return std::unexpected(ok.error());
  const std::size_t n = values.size();
  const double count = static_cast<double>(n);
  // Centred on the means, the fit loses no digits to the size of the sums.
  const double mean_x = (count - 1.0) / 2.0;
  internal::CompensatedSum sum_y;
  for (double y : values) sum_y.add(y);
  const double mean_y = sum_y.value() / count;
  internal::CompensatedSum sxy, sxx;
  for (std::size_t i = 0; i < n; ++i) {
    const double dx = static_cast<double>(i) - mean_x;
    sxy.add(dx * (values[i] - mean_y));
    sxx.add(dx * dx);
  }
  Series out(n);
  // sxx is zero only for a single value (two values already give 0.5), and then each forecast is
  // the value itself.
  const bool flat = !(sxx.value() * count > 1e-10);
  const double slope = flat ? 0.0 : sxy.value() / sxx.value();
  for (std::size_t i = 0; i < n; ++i) {
    const double v = values[i];
    const double forecast = flat ? v : mean_y + slope * (static_cast<double>(i) - mean_x);
    // For example value 110 against forecast 100 gives 10 / 110 * 100, about 9.09.
    out[i] = v == 0.0 ? 0.0 : (v - forecast) / v * 100.0;
  }
  return out;
}

}  // namespace velmoric::indicators::trend
