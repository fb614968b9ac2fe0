#include <unistd.h>

#include <cmath>
#include <new>

#include "indicators/internal/primitives.hpp"
#include "indicators/internal/window.hpp"

namespace velmoric::indicators::internal {

namespace {

// out must be as long as values.
void ema_into(In values, std::size_t period, std::span<double> out) {
  const std::size_t n = values.size();
  if (period == 0 || period > n) return;
  // The seed is the plain running-sum average of the first window.
  double sum = 0.0;
  bool nan = false;
  for (std::size_t i = 0; i < period; ++i) {
    if (std::isnan(values[i])) nan = true;
    else sum += values[i];
  }
  out[period - 1] = nan ? kNaN : sum / static_cast<double>(period);
  const double k = 2.0 / (static_cast<double>(period) + 1.0);
  const double keep = 1.0 - k;
  for (std::size_t i = period; i < n; ++i) out[i] = out[i - 1] * keep + values[i] * k;
}

// Population deviation of one window by the running mean of its definition;
// also hands back that mean.
double window_deviation(In window, double period, double& mean) {
  double m = 0.0, sq = 0.0, j = 0.0;
  for (double x : window) {
    j += 1.0;
    const double d = x - m;
    m = m + d / j;
    sq = sq + (x - m) * d;
  }
  mean = m;
  return std::isnan(m) ? kNaN : std::sqrt(sq / period);
}

}  // namespace

Series nan_vec(std::size_t n) { return Series(n, kNaN); }

Series sma(In values, std::size_t period) {
  const std::size_t n = values.size();
  if (period == 0 || period > n) return nan_vec(n);
  Series out(n, kNaN);
  const double p = static_cast<double>(period);
  double sum = 0.0;
  std::size_t nans = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (std::isnan(values[i])) ++nans;
    else sum += values[i];
    if (i >= period) {
      const double leaving = values[i - period];
      if (std::isnan(leaving)) --nans;
      else sum -= leaving;
    }
    if (i + 1 >= period && nans == 0) out[i] = sum / p;
  }
  return out;
}

Series ema(In values, std::size_t period) {
  Series out(values.size(), kNaN);
  ema_into(values, period, out);
  return out;
}

Series ema_from_first_value(In values, std::size_t period) {
  Series out(values.size(), kNaN);
  std::size_t first = 0;
  while (first < values.size() && std::isnan(values[first])) ++first;
  ema_into(values.subspan(first), period, std::span<double>(out).subspan(first));
  return out;
}

Series smma(In values, std::size_t period) {
  const std::size_t n = values.size();
  if (period == 0 || period > n) return nan_vec(n);
  Series out(n, kNaN);
  const double p = static_cast<double>(period);
  const double keep = static_cast<double>(period - 1);
  double sum = 0.0;
  for (std::size_t i = 0; i < period; ++i) sum += values[i];
  out[period - 1] = sum / p;
  for (std::size_t i = period; i < n; ++i) out[i] = (out[i - 1] * keep + values[i]) / p;
  return out;
}

Series moving_std(In values, std::size_t period) {
  const std::size_t n = values.size();
  if (period == 0 || period > n) return nan_vec(n);
  Series out(n, kNaN);
  const double p = static_cast<double>(period);
  // A window holding an infinity or NaN has no deviation; the sums carry the
  // finite values only.
  ShiftedSums sums;
  std::size_t non_finite = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (std::isfinite(values[i])) sums.add(values[i]);
    else ++non_finite;
    if (i >= period) {
      const double leaving = values[i - period];
      if (std::isfinite(leaving)) sums.remove(leaving);
      else --non_finite;
    }
    if (i + 1 < period || non_finite > 0) continue;
    if (sums.accurate(p)) {
      out[i] = std::sqrt(sums.squared_deviations(p) / p);
      continue;
    }
    const In window = values.subspan(i + 1 - period, period);
    double mean = 0.0;
    out[i] = window_deviation(window, p, mean);
    sums.recentre(mean);
    for (double x : window) sums.add(x);
  }
  return out;
}

Series moving_sum(In values, std::size_t period) {
  const std::size_t n = values.size();
  Series out(n);
  double sum = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    sum += values[i];
    if (i >= period) sum -= values[i - period];
    out[i] = sum;
  }
  return out;
}

Series true_range(In highs, In lows, In closes) {
  const std::size_t n = highs.size();
  if (n == 0 || lows.size() < n || closes.size() + 1 < n) return {};
  Series out(n);
  out[0] = highs[0] - lows[0];
  // Strict comparisons only, so a NaN difference is never chosen.
  for (std::size_t i = 1; i < n; ++i) {
    const double h = highs[i], l = lows[i], pc = closes[i - 1];
    const double up = h - pc > 0.0 ? h - pc : 0.0;
    const double range = h - l > up ? h - l : up;
    const double down = pc - l > 0.0 ? pc - l : 0.0;
    out[i] = range > down ? range : down;
  }
  return out;
}

Series median_price(In highs, In lows) {
  Series out(highs.size());
  for (std::size_t i = 0; i < highs.size(); ++i) out[i] = (highs[i] + lows[i]) * 0.5;
  return out;
}

Series difference(In a, In b) {
  Series out(a.size());
  for (std::size_t i = 0; i < a.size(); ++i) out[i] = a[i] - b[i];
  return out;
}

void require_allocatable(std::size_t doubles) {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long page_size = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || page_size <= 0) return;
  const std::size_t memory = static_cast<std::size_t>(pages) * static_cast<std::size_t>(page_size);
  if (doubles > memory / sizeof(double)) throw std::bad_alloc();
}

}  // namespace velmoric::indicators::internal
