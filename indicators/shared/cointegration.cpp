/*
 * Turns two series into the rolling z-score of their spread. hedge_ratios gives a least-squares
 * slope of a on b for each window of beta_period; cointegration turns it into a - beta * b;
 * z_scores standardises that over windows of period. Both passes keep running shifted sums and
 * switch to plain per-window sums when a window holds an infinity. They rebuild the running sums
 * from the window whenever those sums report themselves inaccurate.
 */
#include "indicators/shared/cointegration.hpp"

#include <algorithm>
#include <cmath>

#include "indicators/internal/primitives.hpp"
#include "indicators/internal/window.hpp"

namespace velmoric::indicators::shared {

namespace {

double slope(double numerator, double denominator) {
  // A denominator within 1e-10 of zero, meaning a flat b, gives NaN rather than a huge slope.
  return std::fabs(denominator) > 1e-10 ? numerator / denominator : kNaN;
}

// Plain sums over one window, for windows holding an infinity, where the
// sums of deviations have no meaning.
double window_slope(In a, In b) {
  double sab = 0.0, sbb = 0.0, sa = 0.0, sb = 0.0;
  for (std::size_t j = 0; j < a.size(); ++j) {
    sab += a[j] * b[j];
    sbb += b[j] * b[j];
    sa += a[j];
    sb += b[j];
  }
  const double q = static_cast<double>(a.size());
  return slope(q * sab - sb * sa, q * sbb - sb * sb);
}

// The rolling hedge ratio: NaN for windows holding a NaN.
Series hedge_ratios(In a, In b, std::size_t q) {
  const std::size_t n = a.size();
  Series beta(n, kNaN);
  const double qd = static_cast<double>(q);
  internal::ShiftedPairSums sums;
  std::size_t nans = 0, infinite = 0;
  const auto has_nan = [&](std::size_t j) { return std::isnan(a[j]) || std::isnan(b[j]); };
  const auto is_finite = [&](std::size_t j) { return std::isfinite(a[j]) && std::isfinite(b[j]); };
  for (std::size_t i = 0; i < n; ++i) {
    // A pair with a NaN counts as NaN even if its other side is infinite. The leaving pair is
    // classified the same way, so the counts stay exact.
    if (has_nan(i)) ++nans;
    else if (!is_finite(i)) ++infinite;
    else sums.add(a[i], b[i]);
    if (i >= q) {
      const std::size_t j = i - q;
      if (has_nan(j)) --nans;
      else if (!is_finite(j)) --infinite;
      else sums.remove(a[j], b[j]);
    }
    // One NaN pair leaves the whole window's beta NaN.
    if (i + 1 < q || nans > 0) continue;
    const std::size_t first = i + 1 - q;
    if (infinite > 0) {
      beta[i] = window_slope(a.subspan(first, q), b.subspan(first, q));
      continue;
    }
    if (!sums.accurate(qd)) {
      double sa = 0.0, sb = 0.0;
      for (std::size_t j = first; j <= i; ++j) sa += a[j], sb += b[j];
      // The sums are recentred on the window's own means and then refilled from all q pairs, which
      // are all finite here because both counts are 0.
      sums.recentre(sa / qd, sb / qd);
      for (std::size_t j = first; j <= i; ++j) sums.add(a[j], b[j]);
    }
    // Both sides are scaled by q, so the 1e-10 test in slope sees the same quantity as
    // window_slope's q·Σbb − (Σb)².
    beta[i] = slope(qd * sums.co_deviations(qd), qd * sums.y.squared_deviations(qd));
  }
  return beta;
}

// z-scores of the spread against the NaN-free values of its own windows
// (sample variance). A window holding an infinite spread has no variance.
Series z_scores(In spread, std::size_t p) {
  const std::size_t n = spread.size();
  Series out(n, kNaN);
  internal::ShiftedSums sums;
  std::size_t count = 0, infinite = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (!std::isnan(spread[i])) {
      ++count;
      if (std::isfinite(spread[i])) sums.add(spread[i]);
      else ++infinite;
    }
    if (i >= p && !std::isnan(spread[i - p])) {
      --count;
      if (std::isfinite(spread[i - p])) sums.remove(spread[i - p]);
      else --infinite;
    }
    // A result needs a full window, a non-NaN current value, at least two non-NaN values and no
    // infinity. NaN spreads take window slots but are not counted in k.
    if (i + 1 < p || std::isnan(spread[i]) || count < 2 || infinite > 0) continue;
    const double k = static_cast<double>(count);
    double mean = 0.0, variance = 0.0;
    if (sums.accurate(k)) {
      mean = sums.mean(k);
      variance = sums.squared_deviations(k) / (k - 1.0);
    } else {
      const In window = spread.subspan(i + 1 - p, p);
      double sum = 0.0, sq = 0.0;
      for (double x : window)
        if (!std::isnan(x)) sum += x;
      mean = sum / k;
      for (double x : window)
        if (!std::isnan(x)) sq += (x - mean) * (x - mean);
      variance = sq / (k - 1.0);
      sums.recentre(mean);
      for (double x : window)
        if (!std::isnan(x)) sums.add(x);
    }
    // Zero variance, as in a constant window, leaves NaN. For example, the window 1, 2, 3 has mean
    // 2 and sample variance 2/2 = 1, so its last value scores 1.
    if (variance > 0.0) out[i] = (spread[i] - mean) / std::sqrt(variance);
  }
  return out;
}

}  // namespace

Result<Series> cointegration(In a, In b, const std::optional<CointegrationIndicatorConfig>& config) {
  const std::size_t p = config::get(config, &CointegrationIndicatorConfig::period);
  const std::size_t q = config::get(config, &CointegrationIndicatorConfig::beta_period);
  if (p == 0 || q == 0) return std::unexpected(IndicatorError::invalid_period(0));
  if (auto ok = check_lengths({a.size(), b.size()}); !ok) return std::unexpected(ok.error());
  const std::size_t n = a.size();
  // Input shorter than either window gives NaN throughout rather than an error.
  if (n < std::max(p, q)) return internal::nan_vec(n);
  Series spread = hedge_ratios(a, b, q);
  for (std::size_t i = 0; i < n; ++i)
    if (!std::isnan(spread[i])) spread[i] = a[i] - spread[i] * b[i];
  return z_scores(spread, p);
}

}  // namespace velmoric::indicators::shared
