#include "indicators/trend/linreg.hpp"

#include <algorithm>
#include <cmath>

#include "indicators/trend/running_sums.hpp"

namespace velmoric::indicators::trend {

Result<void> linreg(In values, const std::optional<LinRegConfig>& config, std::span<double> out) {
  const std::size_t period = config::get(config, &LinRegConfig::period);
  const double offset = config::get(config, &LinRegConfig::offset);
  if (period == 0) return std::unexpected(IndicatorError::invalid_period(0));
  const std::size_t n = values.size();
  // The window sums below refuse a value that is not finite on their way;
  // every other road checks first.
  const auto checked = [&] { return check_finite(values); };
  if (n < period) {
    if (auto ok = checked(); !ok) return std::unexpected(ok.error());
    std::fill(out.begin(), out.end(), kNaN);
    return {};
  }
  std::fill(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(period - 1), kNaN);

  // Abscissa x = 0 at the newest bar of the window up to period - 1 at the oldest.
  const detail::Wide p128 = period;
  const double p = static_cast<double>(period);
  const double sx = static_cast<double>(p128 * (p128 - 1) / 2);
  const double sxx = static_cast<double>((p128 - 1) * p128 * (2 * p128 - 1) / 6);
  const double den = p * sxx - sx * sx;
  if (!(std::fabs(den) > 1e-10)) {
    if (auto ok = checked(); !ok) return std::unexpected(ok.error());
    std::fill(out.begin(), out.end(), kNaN);
    return {};
  }

  // The line's value `offset` bars back, y / p + slope (offset - sx / p),
  // times den: one division per value.
  const double lean = offset * p - sx;
  const auto fitted = [=](auto y, auto xy) { return y * den + (p * xy - sx * y) * lean; };
  const double divisor = den * p;
  // x weighs period - 1 down to 0 where the weighted sum's weights run 1 up to
  // period: Sxy = p Sy - W.
  if (detail::weighted_window_sums(values, period, {8, 32, 4.0}, out.data(), [=](auto s, auto w) {
        return fitted(s, p * s - w) / divisor;
      }))
    return {};
  if (auto ok = checked(); !ok) return std::unexpected(ok.error());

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
    out[i] = fitted(sy.value(), sxy.value()) / divisor;
  }
  return {};
}

Result<Series> linreg(In values, const std::optional<LinRegConfig>& config) {
  Series out(values.size());
  if (auto ok = linreg(values, config, out); !ok) return std::unexpected(ok.error());
  return out;
}

}  // namespace velmoric::indicators::trend
