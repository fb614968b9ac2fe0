#include "indicators/volatility/bands.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "indicators/internal/primitives.hpp"
#include "indicators/internal/window.hpp"
#include "indicators/utils/rolling.hpp"
#include "indicators/volatility/common.hpp"

namespace velmoric::indicators::volatility {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Extreme of the last min(i + 1, period) values, NaN skipped; `none` where
// the window holds nothing else.
template <class Better>
Series window_extreme(In values, std::size_t period, double none) {
  const std::size_t n = values.size();
  Series out(n);
  internal::ExtremeQueue<Better> queue(values, period);
  for (std::size_t i = 0; i < n; ++i) {
    if (i >= period) queue.expire_before(i + 1 - period);
    if (!std::isnan(values[i])) queue.push(i);
    out[i] = queue.empty() ? none : queue.front();
  }
  return out;
}

Series window_max(In values, std::size_t period) { return window_extreme<std::greater<double>>(values, period, -kInf); }
Series window_min(In values, std::size_t period) { return window_extreme<std::less<double>>(values, period, kInf); }

using utils::detail::D2;

// internal::ShiftedSums with its two compensated sums (of the deviations and
// of their squares) side by side in one register: the same operations on
// each, so the same doubles.
struct PairedShiftedSums {
  double shift = 0.0;
  D2 sum = utils::detail::d2_splat(0.0), carry = utils::detail::d2_splat(0.0);

  void add_terms(D2 x) {
    using namespace utils::detail;
    const D2 t = sum + x;
    const D2 c = d2_select(d2_ge(d2_abs(sum), d2_abs(x)), (sum - t) + x, (x - t) + sum);
    carry = carry + c;
    sum = t;
  }
  void add(double x) {
    const double d = x - shift;
    add_terms(utils::detail::d2(d, d * d));
  }
  void remove(double x) {
    const double d = x - shift;
    add_terms(utils::detail::d2(-d, -(d * d)));
  }
  void recentre(double new_shift) { *this = PairedShiftedSums{new_shift}; }
};

using internal::window_deviation;

// internal::sma, internal::moving_std and the envelope of finite values in
// one pass, in blocks: first the running sums, the accuracy test and the
// windows whose deviation must be recomputed (the serial part), then the
// divisions, roots and bands of the block two bars at a time. True when an
// infinity was written.
bool bands_fill(In values, std::size_t period, double k, double* upper, double* middle, double* lower) {
  using namespace utils::detail;
  const std::size_t n = values.size();
  const std::size_t head = period - 1 < n ? period - 1 : n;
  for (std::size_t i = 0; i < head; ++i) upper[i] = middle[i] = lower[i] = kNaN;
  if (period > n) return false;
  const double* const v = values.data();
  const double p = static_cast<double>(period);
  const D2 vp = d2_splat(p), vk = d2_splat(k), nan = d2_splat(kNaN);
  InfWatch watch;
  double total = 0.0;
  PairedShiftedSums sums;
  auto update = [&](std::size_t i) __attribute__((always_inline)) {
    const double x = v[i];
    total += x;
    sums.add(x);
    if (i >= period) {
      const double leaving = v[i - period];
      total -= leaving;
      sums.remove(leaving);
    }
  };
  // A window of equal values has no deviation and that value as its mean,
  // where the sum is still a number.
  internal::EqualRun run;
  for (std::size_t i = 0; i < head; ++i) {
    update(i);
    run.take(v[i]);
  }
  constexpr std::size_t kBlock = 512;
  alignas(16) double squares[kBlock], totals[kBlock], recomputed[kBlock];
  bool fresh[kBlock], flat[kBlock];
  for (std::size_t start = head; start < n; start += kBlock) {
    const std::size_t len = std::min(kBlock, n - start);
    bool any_fresh = false, any_flat = false;
    for (std::size_t j = 0; j < len; ++j) {
      const std::size_t i = start + j;
      update(i);
      run.take(v[i]);
      flat[j] = run.covers(period) && std::isfinite(total);
      any_flat = any_flat || flat[j];
      totals[j] = total;
      const D2 sum = sums.sum + sums.carry;
      const double s = d2_lo(sum), second = d2_hi(sum);
      const double sq = second - s * s / p;
      squares[j] = sq;
      fresh[j] = !(second <= 16.0 * sq);
      if (fresh[j]) {
        // The window afresh, and the sums recentred on its mean.
        any_fresh = true;
        const In window = values.subspan(i + 1 - period, period);
        double m = 0.0;
        recomputed[j] = window_deviation(window, p, m);
        sums.recentre(m);
        for (double w : window) sums.add(w);
      }
    }
    std::size_t j = 0;
    for (; j + 1 < len; j += 2) {
      const D2 mean = d2_load(totals + j) / vp;
      D2 sd = d2_sqrt(d2_load(squares + j) / vp);
      if (any_fresh && (fresh[j] || fresh[j + 1]))
        sd = d2(fresh[j] ? recomputed[j] : d2_lo(sd), fresh[j + 1] ? recomputed[j + 1] : d2_hi(sd));
      const D2 missing = d2_either_nan(mean, sd);
      const D2 offset = vk * sd;
      const D2 up = d2_select(missing, nan, mean + offset), down = d2_select(missing, nan, mean - offset);
      const std::size_t i = start + j;
      d2_store(middle + i, mean);
      d2_store(upper + i, up);
      d2_store(lower + i, down);
      watch.see(mean);
      watch.see(up);
      watch.see(down);
    }
    if (j < len) {
      const std::size_t i = start + j;
      const double mean = totals[j] / p;
      const double sd = fresh[j] ? recomputed[j] : std::sqrt(squares[j] / p);
      middle[i] = mean;
      if (std::isnan(mean) || std::isnan(sd)) {
        upper[i] = lower[i] = kNaN;
      } else {
        upper[i] = mean + k * sd;
        lower[i] = mean - k * sd;
      }
      watch.see(d2(upper[i], lower[i]));
      watch.see(mean);
    }
    if (any_flat)
      for (j = 0; j < len; ++j)
        if (flat[j]) middle[start + j] = upper[start + j] = lower[start + j] = v[start + j];
  }
  return watch.seen();
}

// The state of one window for the sliding update: its plain sum, the shift
// its stretch started from (that window's mean), Welford's mean of the
// deviations from the shift and their sum of squared deviations, and bounds,
// in units of the rounding unit, on the errors the mean and the squares have
// gathered since they were summed afresh.
struct SlidingWindow {
  double sum, shift, mean, squares, mean_error, error;
};

// The window ending at i, summed afresh. Its rounded mean is the shift; the
// deviations' own mean keeps what the rounding took (a share of the values'
// magnitude, which would otherwise weigh on every later step).
SlidingWindow fresh_window(const double* v, std::size_t period, std::size_t i) {
  const double* w = v + (i + 1 - period);
  const double p = static_cast<double>(period);
  double sum = 0.0;
  for (std::size_t j = 0; j < period; ++j) sum += w[j];
  const double shift = sum / p;
  double deviations = 0.0;
  for (std::size_t j = 0; j < period; ++j) deviations += w[j] - shift;
  const double mean = deviations / p;
  double squares = 0.0;
  for (std::size_t j = 0; j < period; ++j) squares += ((w[j] - shift) - mean) * ((w[j] - shift) - mean);
  return {sum, shift, mean, squares, 0.0, 0.0};
}

// The bands of finite values too small for any square or band to overflow,
// by Welford's sliding update (as the window moves on by x, dropping y, the
// sum of squared deviations grows by (x - y)(x - m' + y - m)) on the values'
// deviations from a shift: no cancellation, however far the values are from
// zero, and every error in proportion to the deviations. Two stretches of
// windows run side by side in the lanes of one register, each from its first
// window summed afresh; a window whose gathered rounding error could show in
// its deviation (a spike that left, a flat stretch after a moving one) is
// summed afresh, and its lane starts again from it. False when the values
// are out of the update's range (`magnitude` is the values' largest).
bool bands_sliding(In values, double magnitude, std::size_t period, double k, double* upper, double* middle,
                   double* lower) {
  using namespace utils::detail;
  const std::size_t n = values.size();
  if (period > n || period >= (std::size_t{1} << 32) || !(std::fabs(k) < 0x1p400)) return false;
  if (!(magnitude < 0x1p400)) return false;
  for (std::size_t i = 0; i + 1 < period; ++i) upper[i] = middle[i] = lower[i] = kNaN;
  const double* v = values.data();
  const double p = static_cast<double>(period), inv = 1.0 / p;
  constexpr double eps = 0x1p-53;
  // A deviation within 1e-14 of its window's scale (|mean| + deviation): the
  // squares' error, below 4 eps `error`, moves the deviation by error / (2 p sd).
  const double allowance = 2.0 * 1e-14 * p / (4.0 * eps);
  const auto write = [&](std::size_t i, const SlidingWindow& w) {
    const double mean = w.sum / p;
    const double sd = std::sqrt(std::max(w.squares, 0.0) * inv);
    middle[i] = mean;
    upper[i] = mean + k * sd;
    lower[i] = mean - k * sd;
  };
  // A window of equal values has no deviation and that value as its mean,
  // exactly. Such windows are rare: they are looked for in a stretch once its
  // windows are written, while its values are still in the cache, out of line
  // and on copies of what it reads, so that the stretches' loop, which has no
  // register to spare, keeps its own.
  const auto write_flat_windows = [=](std::size_t from, std::size_t to) __attribute__((noinline)) {
    internal::for_each_flat_window(v, period, from, to, [=](std::size_t i) { middle[i] = upper[i] = lower[i] = v[i]; });
  };
  const D2 vp = d2_splat(p), vinv = d2_splat(inv), vk = d2_splat(k), zero = d2_splat(0.0), two = d2_splat(2.0);
  const D2 vallow = d2_splat(allowance);
  const std::size_t stretch = std::max<std::size_t>(4096, 4 * period);
  std::size_t start = period - 1;
  while (n - start >= 2) {
    const std::size_t len = std::min(stretch, (n - start) / 2);
    const std::size_t a = start, b = start + len;
    SlidingWindow w[2] = {fresh_window(v, period, a), fresh_window(v, period, b)};
    write(a, w[0]);
    write(b, w[1]);
    const auto lanes = [&](double SlidingWindow::* f) { return d2(w[0].*f, w[1].*f); };
    D2 sum = lanes(&SlidingWindow::sum), shift = lanes(&SlidingWindow::shift), mean = lanes(&SlidingWindow::mean);
    D2 squares = lanes(&SlidingWindow::squares), mean_error = zero, error = zero;
    for (std::size_t t = 1; t < len; ++t) {
      const std::size_t i = a + t, j = b + t;
      if ((t & 7) == 0)  // two lanes: see internal::prefetch_ahead
        for (const std::size_t at : {i, j}) internal::prefetch_ahead<1>(at, v, middle, upper, lower);
      const D2 x = d2_gather(v + i, v + j), y = d2_gather(v + i - period, v + j - period);
      sum = sum + (x - y);
      const D2 dx = x - shift, dy = y - shift, delta = dx - dy;
      const D2 moved = mean + delta * vinv;
      const D2 spread = (dx - moved) + (dy - mean);
      const D2 term = delta * spread;
      mean = moved;
      squares = squares + term;
      // The deviations' own roundings, the mean's and the sums'.
      mean_error = mean_error + d2_abs(moved);
      error = error + (d2_abs(term) + d2_abs(squares)) + two * d2_abs(delta) * mean_error +
              (d2_abs(dx) + d2_abs(dy)) * d2_abs(spread);
      const D2 m = sum / vp;
      const D2 sd = d2_sqrt(d2_max(squares, zero) * vinv);
      d2_scatter(middle + i, middle + j, m);
      d2_scatter(upper + i, upper + j, m + vk * sd);
      d2_scatter(lower + i, lower + j, m - vk * sd);
      const int rough = d2_bits(d2_gt(error, vallow * sd * (d2_abs(m) + sd)));
      if (rough != 0) [[unlikely]] {
        double lo[6], hi[6];
        const D2* state[6] = {&sum, &shift, &mean, &squares, &mean_error, &error};
        for (int f = 0; f < 6; ++f) {
          lo[f] = d2_lo(*state[f]);
          hi[f] = d2_hi(*state[f]);
        }
        for (int lane = 0; lane < 2; ++lane) {
          if ((rough >> lane & 1) == 0) continue;
          const std::size_t at = lane == 0 ? i : j;
          const SlidingWindow fresh = fresh_window(v, period, at);
          write(at, fresh);
          double* to = lane == 0 ? lo : hi;
          to[0] = fresh.sum, to[1] = fresh.shift, to[2] = fresh.mean, to[3] = fresh.squares;
          to[4] = fresh.mean_error, to[5] = fresh.error;
        }
        sum = d2(lo[0], hi[0]), shift = d2(lo[1], hi[1]), mean = d2(lo[2], hi[2]), squares = d2(lo[3], hi[3]);
        mean_error = d2(lo[4], hi[4]), error = d2(lo[5], hi[5]);
      }
    }
    for (const std::size_t at : {a, b}) write_flat_windows(at, at + len);
    start += 2 * len;
  }
  if (start < n) {
    write(start, fresh_window(v, period, start));
    write_flat_windows(start, start + 1);
  }
  return true;
}

}  // namespace

Result<void> bollinger_bands_into(In values, const std::optional<BBConfig>& config, const SeriesSink& sink) {
  auto period = detail::checked_period(config::get(config, &BBConfig::period));
  if (!period) return std::unexpected(period.error());
  // One scan serves the non-finite check and the sliding update's range.
  const double magnitude = internal::finite_magnitude(values);
  if (std::isnan(magnitude)) return std::unexpected(IndicatorError::non_finite());
  const std::size_t n = values.size();
  double* upper = sink.make(n);
  double* middle = sink.make(n);
  double* lower = sink.make(n);
  const double k = config::get(config, &BBConfig::std_dev);
  if (!bands_sliding(values, magnitude, *period, k, upper, middle, lower) &&
      bands_fill(values, *period, k, upper, middle, lower) && sink.nan_for_inf)
    for (double* s : {upper, middle, lower}) utils::detail::nan_for_inf(s, n);
  return {};
}

Result<BBResult> bollinger_bands(In values, const std::optional<BBConfig>& config) {
  BBResult out;
  if (auto r = bollinger_bands_into(values, config, vector_sink({&out.upper, &out.middle, &out.lower})); !r)
    return std::unexpected(r.error());
  return out;
}

Result<BollingerBandsWidthResult> bollinger_bands_width(BBResult bands, std::optional<std::uint32_t> period) {
  const std::size_t n = bands.upper.size();
  if (n == 0) return std::unexpected(IndicatorError::invalid_input("Bollinger bands result cannot be empty"));
  if (bands.middle.size() != n || bands.lower.size() != n)
    return std::unexpected(IndicatorError::invalid_input("Bollinger bands arrays must have the same length"));
  auto p = detail::checked_period(period.value_or(90));
  if (!p) return std::unexpected(p.error());
  BollingerBandsWidthResult out;
  out.width.assign(n, kNaN);
  for (std::size_t i = 0; i < n; ++i) {
    const double u = bands.upper[i], m = bands.middle[i], l = bands.lower[i];
    if (std::isnan(u) || std::isnan(m) || std::isnan(l)) continue;
    out.width[i] = m == 0.0 ? 0.0 : (u - l) / m;
  }
  // Bands with a warm-up would otherwise leave the whole average NaN.
  out.width_ema = internal::ema_from_first_value(out.width, *p);
  return out;
}

Result<BBResult> acceleration_bands(In highs, In lows, In closes, std::optional<std::uint32_t> period,
                                    std::optional<double> multiplier) {
  if (auto r = detail::check_prices_present(highs, lows, closes); !r) return std::unexpected(r.error());
  auto p = detail::checked_period(period.value_or(20));
  if (!p) return std::unexpected(p.error());
  const double m = multiplier.value_or(4.0);
  const std::size_t n = highs.size();
  Series raw_upper(n), raw_lower(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double sum = highs[i] + lows[i];
    const double r = std::fabs(sum) > 1e-10 ? (highs[i] - lows[i]) / sum : 0.0;
    raw_upper[i] = highs[i] * (1.0 + m * r);
    raw_lower[i] = lows[i] * (1.0 - m * r);
  }
  return BBResult{internal::sma(raw_upper, *p), internal::sma(closes, *p), internal::sma(raw_lower, *p)};
}

Result<BBResult> keltner_channel(In highs, In lows, In closes, std::optional<std::uint32_t> period) {
  if (auto r = detail::check_price_lengths(highs, lows, closes); !r) return std::unexpected(r.error());
  auto p = detail::checked_period(period.value_or(20));
  if (!p) return std::unexpected(p.error());
  BBResult out;
  const Series atr = detail::average_true_range(highs, lows, closes, *p);
  out.middle = internal::ema(closes, *p);
  detail::envelope(out.middle, atr, 2.0, out.upper, out.lower);
  return out;
}

Result<BBResult> donchian_channel(In values, std::optional<std::uint32_t> period) {
  if (values.empty()) return std::unexpected(IndicatorError::invalid_input("Closings array cannot be empty"));
  auto p = detail::checked_period(period.value_or(4));
  if (!p) return std::unexpected(p.error());
  if (auto r = check_finite(values); !r) return std::unexpected(r.error());
  BBResult out{window_max(values, *p), Series(values.size()), window_min(values, *p)};
  for (std::size_t i = 0; i < values.size(); ++i) out.middle[i] = (out.upper[i] + out.lower[i]) * 0.5;
  return out;
}

Result<ChandelierExitResult> chandelier_exit(In highs, In lows, In closes, std::optional<std::uint32_t> period) {
  if (auto r = detail::check_prices_present(highs, lows, closes); !r) return std::unexpected(r.error());
  auto p = detail::checked_period(period.value_or(22));
  if (!p) return std::unexpected(p.error());
  const std::size_t n = highs.size();
  const Series atr = detail::average_true_range(highs, lows, closes, *p);
  const Series hh = window_max(highs, *p), ll = window_min(lows, *p);
  ChandelierExitResult out{Series(n, kNaN), Series(n, kNaN)};
  for (std::size_t i = 0; i < n; ++i) {
    const double offset = 3.0 * atr[i];
    if (std::isnan(offset)) continue;
    if (!std::isnan(hh[i])) out.long_[i] = hh[i] - offset;
    if (!std::isnan(ll[i])) out.short_[i] = ll[i] + offset;
  }
  return out;
}

}  // namespace velmoric::indicators::volatility
