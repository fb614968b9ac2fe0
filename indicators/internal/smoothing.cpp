#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "indicators/internal/primitives.hpp"
#include "indicators/internal/window.hpp"
#include "indicators/utils/rolling.hpp"

namespace velmoric::indicators::internal {

namespace {

// The exponential average as one recurrence: the same doubles whichever
// stretch of it a chain computes.
struct EmaChain {
  using State = double;
  static constexpr double kStretchCost = 0.3;
  const double* values;
  double* out;
  double k, keep;
  State guess(std::size_t i) const {
    const double v = values[i - 1];
    return std::isfinite(v) ? v : 0.0;
  }
  void step(State& y, std::size_t i) const {
    y = y * keep + values[i] * k;
    out[i] = y;
  }
};

// Writes out[period - 1 ..]; out must be as long as values.
void ema_tail(In values, std::size_t period, std::span<double> out) {
  const std::size_t n = values.size();
  if (period == 0 || period > n) return;
  // The seed is the plain running-sum average of the first window.
  double sum = 0.0;
  bool nan = false;
  for (std::size_t i = 0; i < period; ++i) {
    if (std::isnan(values[i])) nan = true;
    else sum += values[i];
  }
  const double seed = nan ? kNaN : sum / static_cast<double>(period);
  out[period - 1] = seed;
  const double k = 2.0 / (static_cast<double>(period) + 1.0);
  EmaChain chain{values.data(), out.data(), k, 1.0 - k};
  run_side_by_side<4>(chain, seed, period, n, forgetting_steps(k));
}

}  // namespace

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


Series nan_vec(std::size_t n) { return Series(n, kNaN); }

double smallest_magnitude(In values) {
  const double* v = values.data();
  const std::size_t n = values.size();
  std::size_t i = 0;
  double m = std::numeric_limits<double>::infinity();
#if defined(__SSE2__)
  const __m128d magnitude_bits = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffffLL));
  __m128d m0 = _mm_set1_pd(m), m1 = m0;
  for (; i + 4 <= n; i += 4) {
    m0 = _mm_min_pd(_mm_and_pd(_mm_loadu_pd(v + i), magnitude_bits), m0);
    m1 = _mm_min_pd(_mm_and_pd(_mm_loadu_pd(v + i + 2), magnitude_bits), m1);
  }
  m0 = _mm_min_pd(m0, m1);
  m = std::min(_mm_cvtsd_f64(m0), _mm_cvtsd_f64(_mm_unpackhi_pd(m0, m0)));
#endif
  for (; i < n; ++i) m = std::isnan(v[i]) ? v[i] : std::min(m, std::fabs(v[i]));
  return m;
}

double finite_magnitude(In values) {
  const double* v = values.data();
  const std::size_t n = values.size();
  std::size_t i = 0;
  double m = 0.0;
  bool nonfinite = false;
#if defined(__SSE2__)
  // Magnitudes by clearing the sign bit, maxima two by two; a NaN is caught
  // as unordered with itself, an infinity as the largest magnitude.
  const __m128d magnitude_bits = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffffLL));
  __m128d m0 = _mm_setzero_pd(), m1 = m0, nan = m0;
  for (; i + 4 <= n; i += 4) {
    const __m128d a = _mm_loadu_pd(v + i), b = _mm_loadu_pd(v + i + 2);
    nan = _mm_or_pd(nan, _mm_or_pd(_mm_cmpunord_pd(a, a), _mm_cmpunord_pd(b, b)));
    m0 = _mm_max_pd(m0, _mm_and_pd(a, magnitude_bits));
    m1 = _mm_max_pd(m1, _mm_and_pd(b, magnitude_bits));
  }
  m0 = _mm_max_pd(m0, m1);
  m = std::max(_mm_cvtsd_f64(m0), _mm_cvtsd_f64(_mm_unpackhi_pd(m0, m0)));
  nonfinite = _mm_movemask_pd(nan) != 0;
#endif
  for (; i < n; ++i) {
    if (std::isnan(v[i])) nonfinite = true;
    m = std::max(m, std::fabs(v[i]));
  }
  return nonfinite || std::isinf(m) ? kNaN : m;
}

namespace {

// The window sums ending at i in [from, to), NaN left out of the sum and
// counted instead, from the window before summed afresh. A window of equal
// values has that value as its mean, where the sum is still a number.
void sma_counting(const double* v, std::size_t period, std::size_t from, std::size_t to, double* o) {
  const double p = static_cast<double>(period);
  double sum = 0.0;
  std::size_t nans = 0;
  EqualRun run;
  for (std::size_t j = from - period; j < from; ++j) {
    run.take(v[j]);
    if (std::isnan(v[j])) ++nans;
    else sum += v[j];
  }
  for (std::size_t k = from; k < to; ++k) {
    const double x = v[k], y = v[k - period];
    run.take(x);
    if (std::isnan(x)) ++nans;
    else sum += x;
    if (std::isnan(y)) --nans;
    else sum -= y;
    o[k] = nans != 0 ? kNaN : run.covers(period) && std::isfinite(sum) ? x : sum / p;
  }
}

}  // namespace

void sma_into(In values, std::size_t period, std::span<double> out) {
  const std::size_t n = values.size();
  if (period == 0 || period > n) {
    std::fill(out.begin(), out.end(), kNaN);
    return;
  }
  const double p = static_cast<double>(period);
  const double* v = values.data();
  double* o = out.data();
  double sum = 0.0;
  std::size_t nans = 0;
  EqualRun first;
  for (std::size_t i = 0; i < period; ++i) {
    first.take(v[i]);
    if (std::isnan(v[i])) ++nans;
    else sum += v[i];
    o[i] = kNaN;
  }
  if (nans == 0) o[period - 1] = first.covers(period) ? v[period - 1] : sum / p;
  // Plain running sums in stretches, each from its window summed afresh (so
  // that rounding errors last a stretch at most), two side by side in the
  // lanes of a register; a window of equal values, whatever the sum carries
  // by then, has that value as its mean. A NaN or infinity stays in a plain
  // sum to the end of its stretch; the series is then computed again as one
  // running sum that counts NaN apart.
  using D2 = double __attribute__((vector_size(16)));
  const D2 vp = {p, p};
  const std::size_t stretch = std::max<std::size_t>(4096, 4 * period);
  std::size_t start = period;
  while (n - start >= 2) {
    const std::size_t len = std::min(stretch, (n - start) / 2);
    const std::size_t a = start, b = start + len;
    D2 s = {0.0, 0.0};
    for (std::size_t j = 0; j < period; ++j) s += D2{v[a - period + j], v[b - period + j]};
    RepeatWatch watch(v, period, a, b);
    for (std::size_t t = 0; t < len; ++t) {
      const std::size_t i = a + t, j = b + t;
      const D2 x = {v[i], v[j]};
      s += x - D2{v[i - period], v[j - period]};
      watch.take(utils::detail::d2(x[0], x[1]));
      const D2 m = s / vp;
      o[i] = m[0];
      o[j] = m[1];
    }
    const auto exact = [&](std::size_t i) { o[i] = v[i]; };
    if (watch.lanes() & 1) for_each_flat_window(v, period, a, a + len, exact);
    if (watch.lanes() & 2) for_each_flat_window(v, period, b, b + len, exact);
    // An infinity, as in one running sum over the series, leaves every later
    // window without a number: the whole series runs as that one sum.
    if (!std::isfinite(s[0]) || !std::isfinite(s[1])) {
      sma_counting(v, period, period, n, o);
      return;
    }
    start += 2 * len;
  }
  if (start < n) sma_counting(v, period, start, n, o);
}

Series sma(In values, std::size_t period) {
  Series out(values.size());
  sma_into(values, period, out);
  return out;
}

void ema_into(In values, std::size_t period, std::span<double> out) {
  const std::size_t n = values.size();
  const std::size_t warm = period == 0 || period > n ? n : period - 1;
  std::fill(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(warm), kNaN);
  ema_tail(values, period, out);
}

Series ema(In values, std::size_t period) {
  Series out(values.size());
  ema_into(values, period, out);
  return out;
}

Series ema_from_first_value(In values, std::size_t period) {
  Series out(values.size(), kNaN);
  std::size_t first = 0;
  while (first < values.size() && std::isnan(values[first])) ++first;
  ema_tail(values.subspan(first), period, std::span<double>(out).subspan(first));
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
  utils::detail::bar_ranges(highs.data(), lows.data(), closes.data(), n, out.data(), [](auto...) {});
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

namespace {
thread_local std::vector<double> kept_scratch;
thread_local bool kept_scratch_taken = false;
}  // namespace

double* Scratch::get(std::size_t n) {
  constexpr std::size_t kKept = std::size_t{1} << 21;
  // A second Scratch alive on this thread (a computation inside another)
  // takes its own.
  const bool keep = n <= kKept && (holds_kept_ || !kept_scratch_taken);
  std::vector<double>& s = keep ? kept_scratch : own_;
  if (keep) kept_scratch_taken = holds_kept_ = true;
  if (s.size() < n) s.resize(n);
  return s.data();
}

Scratch::~Scratch() {
  if (holds_kept_) kept_scratch_taken = false;
}

#if defined(VELMORIC_FOUR_LANES)
bool four_lanes() {
  static const bool avx2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return avx2;
}
#endif

void require_allocatable(std::size_t doubles) {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long page_size = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || page_size <= 0) return;
  const std::size_t memory = static_cast<std::size_t>(pages) * static_cast<std::size_t>(page_size);
  if (doubles > memory / sizeof(double)) throw std::bad_alloc();
}

}  // namespace velmoric::indicators::internal
