// Running window sums that stay as close to a fresh sum of each window as that
// fresh sum is to the exact one: terms are accumulated with compensation, and
// NaN and infinities are tallied apart so that they leave a window without
// poisoning the rest of the series.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

#include "indicators/internal/primitives.hpp"
#include "indicators/internal/window.hpp"

namespace velmoric::indicators::trend::detail {

using internal::CompensatedSum;

// Closed forms over window sizes (p (p + 1) / 2 and the like) are evaluated
// exactly before they become doubles.
__extension__ using Wide = unsigned __int128;

// Adds k * x together with the rounding error of the product.
inline void add_product(CompensatedSum& s, double k, double x) {
  const double p = k * x;
  s.add(p);
  s.add(std::fma(k, x, -p));
}

inline void add_sum(CompensatedSum& s, const CompensatedSum& t, double sign = 1.0) {
  s.add(sign * t.sum);
  s.add(sign * t.carry);
}

using internal::NonFiniteTally;

using Pair = double __attribute__((vector_size(16)));

// Window sums of finite values by exact arithmetic: every value splits into a
// multiple of a power of two `grid`, coarse enough that each sum of those
// multiples the window needs is exact, and a remainder below grid / 2, whose
// sums are plain but carry errors far below the ulp of any window sum. So no
// rounding error survives a value's stay in the window, as with compensated
// sums, at the cost of plain ones; and sums of the multiples come out the same
// whatever the order they were added in.
struct GridSplit {
  double grid = 0.0, shift = 0.0;
  // A grid for sums of up to `terms` magnitudes of at most `magnitude`; false
  // when the values are too large for one. Values too small for any grid
  // stay whole in their remainders.
  bool fit(double magnitude, double terms) {
    const double bound = 2.0 * std::max(magnitude, 0x1p-800) * terms;
    if (!(bound < 0x1p1000)) return false;
    int e = 0;
    std::frexp(bound, &e);
    grid = std::ldexp(1.0, e - 51);
    shift = 1.5 * 0x1p52 * grid;
    return true;
  }
  // {the multiple of grid nearest x, the remainder}
  Pair operator()(double x) const {
    const double high = (x + shift) - shift;
    return Pair{high, x - high};
  }
};

inline double total(double x) { return x; }
inline double total(Pair x) { return x[0] + x[1]; }

// How far plain running sums may go from a fresh window sum: `periods`
// window lengths (at least `least` steps). An error of S enters W at every
// later step, so W's error grows with the square of the stretch; results that
// cancel digits of the sums (a fitted line) want shorter stretches. Plain
// sums serve a stretch whose values, and those of its first window, have one
// sign and lie within a factor `spread` of each other.
struct PlainSteps {
  std::size_t periods, least;
  double spread;
};
// Longer periods restart their stretches more often than `periods` says: each
// step's error is a share of a longer window's sums.
constexpr std::size_t kLongestStretch = 2048;

// The first window's sums for a stretch of windows ending at b onwards: the
// window ending at b - 1, summed afresh.
template <class T, class Lift>
[[gnu::always_inline]] inline void fresh_window(const double* v, std::size_t period, std::size_t b, Lift lift, T& s,
                                                T& w) {
  const double pd = static_cast<double>(period);
  s = w = T{};
  for (std::size_t j = b - period; j < b; ++j) {
    const T x = lift(j);
    w += (pd - static_cast<double>(b - 1 - j)) * x;
    s += x;
  }
}

// The windows ending at b .. b + len - 1 on a grid, exactly: each step moves
// the plain sum S and the linearly weighted sum W (1 for the oldest value up
// to `period` for the newest) on by an addition each, W' = W - S + period x
// and S' = S + x - leaving.
template <class Value>
void exact_stretch(const double* v, std::size_t period, std::size_t b, std::size_t len, const GridSplit& split,
                   Value& value, double* out) {
  const double pd = static_cast<double>(period);
  Pair s, w;
  fresh_window(v, period, b, [&](std::size_t j) { return split(v[j]); }, s, w);
  for (std::size_t i = b; i < b + len; ++i) {
    const Pair x = split(v[i]), leaving = split(v[i - period]);
    w += pd * x - s;
    s += x - leaving;
    out[i] = value(total(s), total(w));
  }
}

// Stretches of `len` windows from at[0], at[1], ..., stepped together on
// plain sums, one in each lane of Lanes (L doubles); says for each whether
// its values (its first window's included) have one sign and lie within a
// factor `spread` of each other, and its sums stayed finite.
template <class Lanes, std::size_t L, class Value>
[[gnu::always_inline]] inline std::array<bool, L> plain_stretches(const double* v, std::size_t period,
                                                                  const std::array<std::size_t, L>& at,
                                                                  std::size_t len, double spread, double largest,
                                                                  Value& value, double* out) {
  const double pd = static_cast<double>(period);
  const std::size_t a = at[0];
  const auto lanes = [&](std::size_t j) {
    Lanes x;
    for (std::size_t k = 0; k < L; ++k) x[k] = v[j - a + at[k]];
    return x;
  };
  Lanes s, w;
  fresh_window(v, period, a, lanes, s, w);
  Lanes low = lanes(a - period), high = low;
  for (std::size_t j = a - period; j < a; ++j) {
    const Lanes x = lanes(j);
    low = x < low ? x : low;
    high = x > high ? x : high;
  }
  for (std::size_t t = 0; t < len; ++t) {
    const std::size_t i = a + t;
    const Lanes x = lanes(i), leaving = lanes(i - period);
    low = x < low ? x : low;
    high = x > high ? x : high;
    w += pd * x - s;
    s += x - leaving;
    const Lanes r = value(s, w);
    for (std::size_t k = 0; k < L; ++k) out[at[k] + t] = r[k];
  }
  // A sum once infinite or NaN stays so: the last sums tell.
  std::array<bool, L> fine{};
  for (std::size_t k = 0; k < L; ++k)
    fine[k] = std::isfinite(w[k]) && std::isfinite(s[k]) && std::fabs(low[k]) < largest &&
              std::fabs(high[k]) < largest &&
              (low[k] > 0.0 ? high[k] <= spread * low[k] : high[k] < 0.0 && low[k] >= spread * high[k]);
  return fine;
}

#if defined(VELMORIC_FOUR_LANES)
// Four stretches, from a on, in the four lanes of one register.
using Quad = double __attribute__((vector_size(32)));
template <class Value>
[[VELMORIC_FOUR_LANES_TARGET]] std::array<bool, 4> plain_four_stretches(const double* v, std::size_t period,
                                                                        std::size_t a, std::size_t len,
                                                                        double spread, double largest,
                                                                        Value& value, double* out) {
  return plain_stretches<Quad, 4>(v, period, {a, a + len, a + 2 * len, a + 3 * len}, len, spread, largest, value,
                                  out);
}
#endif

// out[i] = value(S, W) for every full window (ending at i >= period - 1) of
// the plain and the linearly weighted window sums; value takes the sums as
// doubles, or as pairs of lanes (one window each) whose results it returns
// as a pair.
//
// The windows run in stretches, each from its window summed afresh, two side
// by side in the lanes of one register (breaking the chain of dependent
// additions, and dividing two at a time), on plain sums: their rounding
// errors grow with the stretch, which is kept short enough for them to stay
// far below 1e-12 of the largest value (see PlainSteps). A stretch with
// values of both signs or far apart (a spike, a crossing of zero), where
// those errors could be seen beside the results, or with a value that is not
// finite, is computed again on a grid fitted to it, exactly; so is the last,
// short piece of the series.
//
// False, with out partly written, when a value is not finite or too large
// for a grid (or the period too long for the method).
template <class Value>
bool weighted_window_sums(In values, std::size_t period, const PlainSteps& plain_steps, double* out, Value&& value) {
  const std::size_t n = values.size();
  if (period == 0 || period > n || period >= (std::size_t{1} << 20)) return false;
  const double* v = values.data();
  const double pd = static_cast<double>(period);
  const double terms = pd * (pd + 1.0) / 2.0 + 2.0 * pd;
  // The stretch of windows ending at b .. b + len - 1, exactly.
  const auto exact = [&](std::size_t b, std::size_t len) {
    GridSplit split;
    const double magnitude = internal::finite_magnitude(values.subspan(b - period, len + period));
    if (std::isnan(magnitude) || !split.fit(magnitude, terms)) return false;
    exact_stretch(v, period, b, len, split, value, out);
    return true;
  };
  // The first window, on its own before the steps begin.
  {
    GridSplit split;
    const double magnitude = internal::finite_magnitude(values.first(period));
    if (std::isnan(magnitude) || !split.fit(magnitude, terms)) return false;
    Pair s, w;
    fresh_window(v, period, period, [&](std::size_t j) { return split(v[j]); }, s, w);
    out[period - 1] = value(total(s), total(w));
  }
  const std::size_t stretch = std::max(plain_steps.least, std::min(plain_steps.periods * period, kLongestStretch));
  const double largest = 0x1p1000 / terms;
  std::size_t start = period;
#if defined(VELMORIC_FOUR_LANES)
  // Two pairs of stretches at once: the same stretches, so the same sums.
  if (internal::four_lanes()) {
    for (; n - start >= 4 * stretch; start += 4 * stretch) {
      const auto fine = plain_four_stretches(v, period, start, stretch, plain_steps.spread, largest, value, out);
      for (std::size_t k = 0; k < 4; ++k)
        if (!fine[k] && !exact(start + k * stretch, stretch)) return false;
    }
  }
#endif
  for (; n - start >= 2 * stretch; start += 2 * stretch) {
    const auto fine = plain_stretches<Pair, 2>(v, period, {start, start + stretch}, stretch, plain_steps.spread,
                                               largest, value, out);
    for (std::size_t k = 0; k < 2; ++k)
      if (!fine[k] && !exact(start + k * stretch, stretch)) return false;
  }
  return start == n || exact(start, n - start);
}

}  // namespace velmoric::indicators::trend::detail
