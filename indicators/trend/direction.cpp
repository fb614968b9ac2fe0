#include "indicators/trend/direction.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include "indicators/internal/primitives.hpp"
#include "indicators/internal/window.hpp"
#include "indicators/utils/rolling.hpp"

namespace velmoric::indicators::trend {

namespace {

// True range of bar i >= 1; fmax passes over a NaN term in favour of the others.
double bar_range(In highs, In lows, In closes, std::size_t i) {
  const double pc = closes[i - 1];
  return std::fmax(std::fmax(highs[i] - lows[i], std::fabs(highs[i] - pc)), std::fabs(lows[i] - pc));
}

using utils::detail::D2;

// The directional movement system of one bar, as the serial definition
// computes it: Wilder's averages of the true range and of the upward and
// downward moves, the directional indicators, their index and its average.
// Lanes are independent stretches of the series.
struct Movement {
  D2 range, plus, minus;
};

inline Movement movement(const double* h, const double* l, const double* c, std::size_t a, std::size_t b) {
  using namespace utils::detail;
  const D2 hi = d2_gather(h + a, h + b), lo = d2_gather(l + a, l + b);
  const D2 hp = d2_gather(h + a - 1, h + b - 1), lp = d2_gather(l + a - 1, l + b - 1);
  const D2 pc = d2_gather(c + a - 1, c + b - 1);
  // The C library's fmax passes over a NaN term in favour of the others.
  const D2 range = d2_fmax(d2_fmax(hi - lo, d2_abs(hi - pc)), d2_abs(lo - pc));
  const D2 up = hi - hp, down = lp - lo, zero = d2_splat(0.0);
  const D2 plus = d2_and(up, d2_and(d2_gt(up, zero), d2_gt(up, down)));
  const D2 minus = d2_and(down, d2_and(d2_gt(down, up), d2_gt(down, zero)));
  return {range, plus, minus};
}

// State: the averages of the range, the upward and the downward move, and
// the average index.
struct AdxChain {
  using State = std::array<double, 4>;
  static constexpr double kStretchCost = 0.5;
  const double *highs, *lows, *closes;
  double *plus_di, *minus_di, *adx;
  double keep, p;
  utils::detail::InfWatch watch{};

  // The indicators and the index from the averaged moves.
  static D2 index(D2 range_s, D2 plus_s, D2 minus_s, D2& pdi, D2& mdi) {
    using namespace utils::detail;
    const D2 zero = d2_splat(0.0), hundred = d2_splat(100.0);
    const D2 positive = d2_gt(range_s, zero);
    pdi = d2_and(positive, plus_s / range_s * hundred);
    mdi = d2_and(positive, minus_s / range_s * hundred);
    const D2 total = pdi + mdi;
    return d2_and(d2_gt(total, zero), d2_abs(pdi - mdi) / total * hundred);
  }

  State guess(std::size_t i) const {
    const double r = std::fabs(highs[i - 1] - lows[i - 1]);
    const double range = std::isfinite(r) && r > 0.0 ? r : 1.0;
    return {range, 0.25 * range, 0.25 * range, 25.0};
  }
  // The serial chain is the two lanes of one register on the same bars: the
  // steps of a stretch stay in registers from its first bar to its last.
  void steps(State& s, std::size_t from, std::size_t to) {
    std::array<State, 2> two{s, s};
    run(two, {from, from}, to - from);
    s = two[0];
  }
  void step(State& s, std::size_t i) { steps(s, i, i + 1); }
  // Two stretches per register.
  template <std::size_t K>
  void run(std::array<State, K>& s, const std::array<std::size_t, K>& at, std::size_t count) {
    using namespace utils::detail;
    static_assert(K % 2 == 0);
    const double *const h = highs, *const l = lows, *const c = closes;
    double *const pd = plus_di, *const md = minus_di, *const ax = adx;
    const D2 vkeep = d2_splat(keep), vp = d2_splat(p);
    InfWatch w = watch;
    D2 rs[K / 2], ps[K / 2], ms[K / 2], xs[K / 2];
    std::size_t a[K];
#pragma GCC unroll 8
    for (std::size_t m = 0; m < K / 2; ++m) {
      rs[m] = d2(s[2 * m][0], s[2 * m + 1][0]);
      ps[m] = d2(s[2 * m][1], s[2 * m + 1][1]);
      ms[m] = d2(s[2 * m][2], s[2 * m + 1][2]);
      xs[m] = d2(s[2 * m][3], s[2 * m + 1][3]);
    }
    for (std::size_t k = 0; k < K; ++k) a[k] = at[k];
    for (std::size_t j = 0; j < count; ++j) {
#pragma GCC unroll 8
      for (std::size_t m = 0; m < K / 2; ++m) {
        const std::size_t i0 = a[2 * m] + j, i1 = a[2 * m + 1] + j;
        const Movement mv = movement(h, l, c, i0, i1);
        rs[m] = (rs[m] * vkeep + mv.range) / vp;
        ps[m] = (ps[m] * vkeep + mv.plus) / vp;
        ms[m] = (ms[m] * vkeep + mv.minus) / vp;
        D2 pdi, mdi;
        const D2 dx = index(rs[m], ps[m], ms[m], pdi, mdi);
        xs[m] = (xs[m] * vkeep + dx) / vp;
        d2_scatter(pd + i0, pd + i1, pdi);
        d2_scatter(md + i0, md + i1, mdi);
        d2_scatter(ax + i0, ax + i1, xs[m]);
        w.see(pdi);
        w.see(mdi);
        w.see(xs[m]);
      }
    }
    watch = w;
#pragma GCC unroll 8
    for (std::size_t m = 0; m < K / 2; ++m) {
      s[2 * m] = {d2_lo(rs[m]), d2_lo(ps[m]), d2_lo(ms[m]), d2_lo(xs[m])};
      s[2 * m + 1] = {d2_hi(rs[m]), d2_hi(ps[m]), d2_hi(ms[m]), d2_hi(xs[m])};
    }
  }
};

// True when an infinity was written.
bool adx_fill(In highs, In lows, In closes, std::size_t p, double* plus_di, double* minus_di, double* adx) {
  using namespace utils::detail;
  const std::size_t n = highs.size();
  AdxChain chain{highs.data(), lows.data(), closes.data(), plus_di, minus_di, adx,
                 static_cast<double>(p - 1), static_cast<double>(p)};
  // The warm-up: every average is the running mean so far.
  double sums[4] = {0.0, 0.0, 0.0, 0.0};
  AdxChain::State s{};
  for (std::size_t i = 0; i < p; ++i) {
    double range = highs[0] - lows[0], plus = 0.0, minus = 0.0;
    if (i > 0) {
      const Movement m = movement(highs.data(), lows.data(), closes.data(), i, i);
      range = d2_lo(m.range);
      plus = d2_lo(m.plus);
      minus = d2_lo(m.minus);
    }
    const double count = static_cast<double>(i + 1);
    sums[0] += range;
    sums[1] += plus;
    sums[2] += minus;
    D2 pdi, mdi;
    const D2 dx = AdxChain::index(d2_splat(sums[0] / count), d2_splat(sums[1] / count), d2_splat(sums[2] / count),
                                  pdi, mdi);
    sums[3] += d2_lo(dx);
    s = {sums[0] / count, sums[1] / count, sums[2] / count, sums[3] / count};
    plus_di[i] = d2_lo(pdi);
    minus_di[i] = d2_lo(mdi);
    adx[i] = s[3];
    chain.watch.see(d2(d2_lo(pdi), d2_lo(mdi)));
    chain.watch.see(s[3]);
  }
  internal::run_side_by_side<2>(chain, s, p, n, 2 * internal::forgetting_steps(1.0 / static_cast<double>(p)));
  return chain.watch.seen();
}

// The bar index of the window's extreme rides below the order key of its
// value, so that a plain maximum finds the extreme and, of equal ones, the
// latest. A key of 0 (NaN) never wins over a number.
using utils::detail::KeyMax;
using Key = unsigned __int128;

inline Key keyed(std::uint64_t key, std::size_t i) { return (static_cast<Key>(key) << 64) | static_cast<Key>(i); }

inline double aroon_value(Key best, std::size_t i, double p) {
  if ((best >> 64) == 0) return kNaN;
  return (p - static_cast<double>(i - static_cast<std::size_t>(static_cast<std::uint64_t>(best)))) / p * 100.0;
}

}  // namespace

Result<Series> absolute_price_oscillator(In values, std::optional<std::uint32_t> fast, std::optional<std::uint32_t> slow) {
  const std::size_t f = fast.value_or(14), s = slow.value_or(30);
  if (f == 0 || s == 0) return std::unexpected(IndicatorError::invalid_period(0));
  Series out = internal::ema(values, f);
  const Series slow_line = internal::ema(values, s);
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = std::isnan(slow_line[i]) ? kNaN : out[i] - slow_line[i];
  return out;
}

Result<void> adx_into(In highs, In lows, In closes, std::optional<std::uint32_t> period, const SeriesSink& sink) {
  if (auto ok = check_lengths({highs.size(), lows.size(), closes.size()}); !ok) return std::unexpected(ok.error());
  const std::size_t p = period.value_or(14);
  if (p == 0) return std::unexpected(IndicatorError::invalid_period(0));
  const std::size_t n = highs.size();
  if (n <= p)
    return std::unexpected(IndicatorError::invalid_input("Not enough data points. Need at least " + std::to_string(p + 1) +
                                                         ", got " + std::to_string(n)));
  double* plus_di = sink.make(n);
  double* minus_di = sink.make(n);
  double* adx = sink.make(n);
  if (adx_fill(highs, lows, closes, p, plus_di, minus_di, adx) && sink.nan_for_inf)
    for (double* s : {plus_di, minus_di, adx}) utils::detail::nan_for_inf(s, n);
  return {};
}

Result<ADXResult> adx(In highs, In lows, In closes, std::optional<std::uint32_t> period) {
  ADXResult r;
  if (auto ok = adx_into(highs, lows, closes, period, vector_sink({&r.plus_di, &r.minus_di, &r.adx})); !ok)
    return std::unexpected(ok.error());
  return r;
}

Series since(In values) {
  Series out(values.size());
  for (std::size_t i = 1; i < out.size(); ++i) out[i] = values[i] == values[i - 1] ? out[i - 1] + 1.0 : 0.0;
  return out;
}

Result<void> aroon_into(In highs, In lows, std::optional<std::uint32_t> period, const SeriesSink& sink) {
  if (auto ok = check_lengths({highs.size(), lows.size()}); !ok) return std::unexpected(ok.error());
  const std::size_t p = period.value_or(25);
  if (p == 0) return std::unexpected(IndicatorError::invalid_period(0));
  const std::size_t n = highs.size();
  double* up = sink.make(n);
  double* down = sink.make(n);
  const double pp = static_cast<double>(p);
  // The last period + 1 bars; the values lie in 0..100, so nothing is infinite.
  utils::detail::window_max<KeyMax>(
      n, p + 1,
      [&](std::size_t i) __attribute__((always_inline)) {
        return KeyMax::Value{keyed(utils::detail::order_key(highs[i]), i),
                             keyed(utils::detail::reverse_order_key(lows[i]), i)};
      },
      [&](std::size_t i, const KeyMax::Value& best) __attribute__((always_inline)) {
        up[i] = aroon_value(best[0], i, pp);
        down[i] = aroon_value(best[1], i, pp);
      });
  return {};
}

Result<AroonResult> aroon(In highs, In lows, std::optional<std::uint32_t> period) {
  AroonResult r;
  if (auto ok = aroon_into(highs, lows, period, vector_sink({&r.up, &r.down})); !ok) return std::unexpected(ok.error());
  return r;
}

Result<Series> balance_of_power(In opens, In highs, In lows, In closes) {
  if (auto ok = check_lengths({opens.size(), highs.size(), lows.size(), closes.size()}); !ok)
    return std::unexpected(ok.error());
  Series out(opens.size());
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double range = highs[i] - lows[i];
    out[i] = std::fabs(range) > 1e-10 ? (closes[i] - opens[i]) / range : 0.0;
  }
  return out;
}

Result<void> cci_into(In highs, In lows, In closes, std::optional<std::uint32_t> period, const SeriesSink& sink) {
  if (auto ok = check_lengths({highs.size(), lows.size(), closes.size()}); !ok) return std::unexpected(ok.error());
  const std::size_t p = period.value_or(20);
  if (p == 0) return std::unexpected(IndicatorError::invalid_period(0));
  const std::size_t n = highs.size();
  double* const out = sink.make(n);
  const bool nan_for_inf = sink.nan_for_inf;
  if (p > n) {
    std::fill(out, out + n, kNaN);
    return {};
  }
  // The typical prices of a block of bars and of the period before it, the
  // running-sum average over them, and the mean deviation taken afresh from
  // each window's own mean, several windows side by side (each window's
  // terms still summed in their own order). A window of equal prices has
  // that price as its mean, and so no deviation, where the sum is still a
  // number: such windows are rare, and are looked for in a block once its
  // running sums are done.
  const std::size_t block = std::max<std::size_t>(2048, 2 * p);
  Series tp(std::min(n, block + p));
  Series mean(block);
  std::size_t base = 0, filled = 0;  // tp[k] holds the typical price of bar base + k, k < filled
  const double pp = static_cast<double>(p);
  double sum = 0.0;
  std::size_t nans = 0;
  for (std::size_t start = 0; start < n; start += block) {
    const std::size_t end = std::min(n, start + block);
    const std::size_t keep_from = start >= p ? start - p : 0;
    if (keep_from > base) {
      std::memmove(tp.data(), tp.data() + (keep_from - base), (base + filled - keep_from) * sizeof(double));
      filled -= keep_from - base;
      base = keep_from;
    }
    for (std::size_t j = base + filled; j < end; ++j) tp[filled++] = ((highs[j] + lows[j]) + closes[j]) / 3.0;
    // Bar j's typical price; windows never reach before base.
    auto t = [&](std::size_t j) __attribute__((always_inline)) { return tp[j - base]; };
    for (std::size_t i = start; i < end; ++i) {
      if (std::isnan(t(i))) ++nans;
      else sum += t(i);
      if (i >= p) {
        const double leaving = t(i - p);
        if (std::isnan(leaving)) --nans;
        else sum -= leaving;
      }
      mean[i - start] = i + 1 >= p && nans == 0 ? sum / pp : kNaN;
    }
    internal::for_each_flat_window(tp.data(), p, std::max(start, p - 1) - base, end - base, [&](std::size_t k) {
      double& m = mean[k + base - start];
      if (std::isfinite(m)) m = tp[k];
    });
    std::size_t i = start;
    for (; i < end && i + 1 < p; ++i) out[i] = kNaN;
    auto finish = [&](std::size_t at, double deviation) __attribute__((always_inline)) {
      const double m = mean[at - start];
      if (std::isnan(m)) {
        out[at] = kNaN;
        return;
      }
      deviation /= pp;
      const double v = deviation == 0.0 ? 0.0 : (t(at) - m) / (deviation * 0.015);
      out[at] = nan_for_inf ? utils::detail::nan_for_inf(v) : v;
    };
    using namespace utils::detail;
    for (; i + 8 <= end; i += 8) {
      const D2 m0 = d2(mean[i - start], mean[i + 1 - start]), m1 = d2(mean[i + 2 - start], mean[i + 3 - start]);
      const D2 m2 = d2(mean[i + 4 - start], mean[i + 5 - start]), m3 = d2(mean[i + 6 - start], mean[i + 7 - start]);
      D2 a0 = d2_splat(0.0), a1 = a0, a2 = a0, a3 = a0;
      for (std::size_t j = 0; j < p; ++j) {
        const double* w = tp.data() + (i - j - base);
        a0 = a0 + d2_abs(d2_load(w) - m0);
        a1 = a1 + d2_abs(d2_load(w + 2) - m1);
        a2 = a2 + d2_abs(d2_load(w + 4) - m2);
        a3 = a3 + d2_abs(d2_load(w + 6) - m3);
      }
      finish(i, d2_lo(a0));
      finish(i + 1, d2_hi(a0));
      finish(i + 2, d2_lo(a1));
      finish(i + 3, d2_hi(a1));
      finish(i + 4, d2_lo(a2));
      finish(i + 5, d2_hi(a2));
      finish(i + 6, d2_lo(a3));
      finish(i + 7, d2_hi(a3));
    }
    for (; i < end; ++i) {
      const double m = mean[i - start];
      double deviation = 0.0;
      for (std::size_t j = 0; j < p; ++j) deviation += std::fabs(t(i - j) - m);
      finish(i, deviation);
    }
  }
  return {};
}

Result<Series> cci(In highs, In lows, In closes, std::optional<std::uint32_t> period) {
  Series out;
  if (auto r = cci_into(highs, lows, closes, period, vector_sink({&out})); !r) return std::unexpected(r.error());
  return out;
}

Result<VortexResult> vortex(In highs, In lows, In closes, std::optional<std::uint32_t> period) {
  if (highs.empty() || lows.empty() || closes.empty())
    return std::unexpected(IndicatorError::invalid_input("Arrays cannot be empty"));
  if (auto ok = check_lengths({highs.size(), lows.size(), closes.size()}); !ok) return std::unexpected(ok.error());
  const std::size_t p = period.value_or(14);
  const std::size_t n = highs.size();
  // The first bar has no previous bar to move from: no movement, and its
  // range alone as its true range.
  Series up(n, 0.0), down(n, 0.0), tr(n);
  tr[0] = highs[0] - lows[0];
  for (std::size_t i = 1; i < n; ++i) {
    up[i] = std::fabs(highs[i] - lows[i - 1]);
    down[i] = std::fabs(lows[i] - highs[i - 1]);
    tr[i] = bar_range(highs, lows, closes, i);
  }
  VortexResult r{internal::moving_sum(up, p), internal::moving_sum(down, p)};
  const Series range_sum = internal::moving_sum(tr, p);
  for (std::size_t i = 0; i < n; ++i) {
    const double st = range_sum[i];
    r.plus[i] = st != 0.0 ? r.plus[i] / st : 0.0;
    r.minus[i] = st != 0.0 ? r.minus[i] / st : 0.0;
  }
  return r;
}

}  // namespace velmoric::indicators::trend
