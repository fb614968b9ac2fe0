#include "indicators/trend/linreg.hpp"

#include <cmath>

#include "indicators/trend/running_sums.hpp"

namespace velmoric::indicators::trend {

Result<Series> linreg(In values, const std::optional<LinRegConfig>& config) {
  const std::size_t period = config::get(config, &LinRegConfig::period);
  const double offset = config::get(config, &LinRegConfig::offset);
  if (period == 0) return std::unexpected(IndicatorError::invalid_period(0));
  if (auto ok = check_finite(values); !ok) return std::unexpected(ok.error());
  const std::size_t n = values.size();
  Series out(n, kNaN);
  if (n < period) return out;

  // Abscissa x = 0 at the newest bar of the window up to period - 1 at the oldest.
  const detail::Wide p128 = period;
  const double p = static_cast<double>(period);
  const double sx = static_cast<double>(p128 * (p128 - 1) / 2);
  const double sxx = static_cast<double>((p128 - 1) * p128 * (2 * p128 - 1) / 6);
  const double den = p * sxx - sx * sx;
  if (!(std::fabs(den) > 1e-10)) return out;

  // Moving one bar on raises every x by one: Sxy' = Sxy + Sy - p * leaving.
  detail::CompensatedSum sy, sxy;
  for (std::size_t i = 0; i < n; ++i) {
    detail::add_sum(sxy, sy);
    if (i >= period) {
      detail::add_product(sxy, -p, values[i - period]);
      sy.add(-values[i - period]);
    }
    sy.add(values[i]);
    if (i + 1 < period) continue;
    const double y = sy.value(), xy = sxy.value();
    const double slope = (p * xy - sx * y) / den;
    const double intercept = (y - sx * slope) / p;
    out[i] = intercept + slope * offset;
  }
  return out;
}

}  // namespace velmoric::indicators::trend
