/*
 * Computes a rolling Pearson correlation from running shifted pair sums, skipping pairs with a
 * NaN. Windows holding an infinite value use window_correlation's plain sums instead. The running
 * sums are rebuilt from the window whenever they report themselves inaccurate.
 */
#include "indicators/shared/correlation.hpp"

#include <cmath>

#include "indicators/internal/primitives.hpp"
#include "indicators/internal/window.hpp"

namespace velmoric::indicators::shared {

namespace {

// k times the sums of squared deviations (what k * Sxx - Sx * Sx computes)
// decide flatness; k times the sum of co-deviations is the numerator.
double coefficient(double vx, double vy, double numerator) {
  // A scaled variance at or below 1e-10 counts as flat and gives 0, not NaN.
  if (vx <= 1e-10 || vy <= 1e-10) return 0.0;
  return numerator / std::sqrt(vx * vy);
}

// Plain sums over one window, for windows holding an infinity, where
// the sums of deviations have no meaning.
double window_correlation(In a, In b) {
  double k = 0.0, sx = 0.0, sy = 0.0, sxy = 0.0, sxx = 0.0, syy = 0.0;
  for (std::size_t j = 0; j < a.size(); ++j) {
    if (std::isnan(a[j]) || std::isnan(b[j])) continue;
    k += 1.0;
    sx += a[j];
    sy += b[j];
    sxy += a[j] * b[j];
    sxx += a[j] * a[j];
    syy += b[j] * b[j];
  }
  if (k < 2.0) return kNaN;
  return coefficient(k * sxx - sx * sx, k * syy - sy * sy, k * sxy - sx * sy);
}

}  // namespace

Result<Series> correlation(In a, In b, std::optional<std::uint32_t> period) {
  const std::size_t p = period.value_or(14);
  if (p == 0) return std::unexpected(IndicatorError::invalid_period(0));
  if (auto ok = check_lengths({a.size(), b.size()}); !ok) return std::unexpected(ok.error());
  const std::size_t n = a.size();
  if (n < p) return internal::nan_vec(n);
  Series out(n, kNaN);

  internal::ShiftedPairSums sums;
  std::size_t pairs = 0, infinite = 0;
  // NaN pairs are left out of both the count and the sums, so k below is the window's number of
  // usable pairs, which may be fewer than p.
  const auto is_pair = [&](std::size_t j) { return !std::isnan(a[j]) && !std::isnan(b[j]); };
  const auto is_finite = [&](std::size_t j) { return std::isfinite(a[j]) && std::isfinite(b[j]); };

  for (std::size_t i = 0; i < n; ++i) {
    if (is_pair(i)) {
      ++pairs;
      if (is_finite(i)) sums.add(a[i], b[i]);
      else ++infinite;
    }
    if (i >= p && is_pair(i - p)) {
      --pairs;
      if (is_finite(i - p)) sums.remove(a[i - p], b[i - p]);
      else --infinite;
    }
    if (i + 1 < p || pairs < 2) continue;
    const std::size_t first = i + 1 - p;
    if (infinite > 0) {
      out[i] = window_correlation(a.subspan(first, p), b.subspan(first, p));
      continue;
    }
    const double k = static_cast<double>(pairs);
    if (!sums.accurate(k)) {
      double sx = 0.0, sy = 0.0;
      for (std::size_t j = first; j <= i; ++j)
        if (is_pair(j)) sx += a[j], sy += b[j];
      // The means divide by k, the pair count, rather than by p.
      sums.recentre(sx / k, sy / k);
      for (std::size_t j = first; j <= i; ++j)
        if (is_pair(j)) sums.add(a[j], b[j]);
    }
    // For example, a = 1, 2, 3 and b = 2, 4, 6 give k·Sxx = 6, k·Syy = 24 and a numerator of 12,
    // so the result is 12 / √144 = 1.
    out[i] = coefficient(k * sums.x.squared_deviations(k), k * sums.y.squared_deviations(k),
                         k * sums.co_deviations(k));
  }
  return out;
}

}  // namespace velmoric::indicators::shared
