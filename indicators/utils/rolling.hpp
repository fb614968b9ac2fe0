// Sliding-window extremes in a few branch-free operations per value, for the
// indicators that need them fused with their own arithmetic: the block method
// of van Herk and Gil-Werman, where the extreme of a window is that of the
// suffix of one aligned block and the prefix of the next.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#if defined(__SSE2__) && !defined(VELMORIC_PORTABLE_LANES)
#include <emmintrin.h>
#endif

namespace velmoric::indicators::utils::detail {

// Two doubles in one register where the machine has one; every operation is
// the lane-wise IEEE operation, so results equal their scalar counterparts.
#if defined(__SSE2__) && !defined(VELMORIC_PORTABLE_LANES)
using D2 = __m128d;
inline D2 d2(double lo, double hi) { return _mm_set_pd(hi, lo); }
inline D2 d2_splat(double x) { return _mm_set1_pd(x); }
inline double d2_lo(D2 v) { return _mm_cvtsd_f64(v); }
inline double d2_hi(D2 v) { return _mm_cvtsd_f64(_mm_unpackhi_pd(v, v)); }
// a[0] and a[1].
inline D2 d2_load(const double* a) { return _mm_loadu_pd(a); }
// *a and *b.
inline D2 d2_gather(const double* a, const double* b) { return _mm_loadh_pd(_mm_load_sd(a), b); }
inline void d2_scatter(double* a, double* b, D2 v) {
  _mm_storel_pd(a, v);
  _mm_storeh_pd(b, v);
}
// + - * / are the compiler's own lane-wise operations on this type.
// a > b ? a : b per lane: a NaN in either picks b, equal values pick b.
inline D2 d2_max(D2 a, D2 b) { return _mm_max_pd(a, b); }
// All-ones lanes where the comparison holds (false with NaN).
inline D2 d2_gt(D2 a, D2 b) { return _mm_cmpgt_pd(a, b); }
inline D2 d2_ge(D2 a, D2 b) { return _mm_cmpge_pd(a, b); }
inline D2 d2_nan(D2 a) { return _mm_cmpunord_pd(a, a); }
// Lanes where a or b is NaN.
inline D2 d2_either_nan(D2 a, D2 b) { return _mm_cmpunord_pd(a, b); }
inline D2 d2_le(D2 a, D2 b) { return _mm_cmple_pd(a, b); }
inline D2 d2_eq(D2 a, D2 b) { return _mm_cmpeq_pd(a, b); }
// Bit k set when lane k of the mask is set.
inline int d2_bits(D2 mask) { return _mm_movemask_pd(mask); }
inline D2 d2_sqrt(D2 a) { return _mm_sqrt_pd(a); }
inline D2 d2_low_lanes(D2 a, D2 b) { return _mm_unpacklo_pd(a, b); }
inline D2 d2_high_lanes(D2 a, D2 b) { return _mm_unpackhi_pd(a, b); }
inline void d2_store(double* a, D2 v) { _mm_storeu_pd(a, v); }
inline D2 d2_and(D2 a, D2 b) { return _mm_and_pd(a, b); }
inline D2 d2_or(D2 a, D2 b) { return _mm_or_pd(a, b); }
inline D2 d2_xor(D2 a, D2 b) { return _mm_xor_pd(a, b); }
// mask ? a : b per lane, mask from a comparison.
inline D2 d2_select(D2 mask, D2 a, D2 b) { return _mm_or_pd(_mm_and_pd(mask, a), _mm_andnot_pd(mask, b)); }
inline D2 d2_abs(D2 a) { return _mm_andnot_pd(_mm_set1_pd(-0.0), a); }
#else
struct D2 {
  double lo, hi;
};
inline D2 d2(double lo, double hi) { return {lo, hi}; }
inline D2 d2_splat(double x) { return {x, x}; }
inline double d2_lo(D2 v) { return v.lo; }
inline double d2_hi(D2 v) { return v.hi; }
inline D2 d2_load(const double* a) { return {a[0], a[1]}; }
inline D2 d2_gather(const double* a, const double* b) { return {*a, *b}; }
inline void d2_scatter(double* a, double* b, D2 v) {
  *a = v.lo;
  *b = v.hi;
}
inline D2 operator+(D2 a, D2 b) { return {a.lo + b.lo, a.hi + b.hi}; }
inline D2 operator-(D2 a, D2 b) { return {a.lo - b.lo, a.hi - b.hi}; }
inline D2 operator*(D2 a, D2 b) { return {a.lo * b.lo, a.hi * b.hi}; }
inline D2 operator/(D2 a, D2 b) { return {a.lo / b.lo, a.hi / b.hi}; }
inline D2 d2_max(D2 a, D2 b) { return {a.lo > b.lo ? a.lo : b.lo, a.hi > b.hi ? a.hi : b.hi}; }
inline double mask_of(bool b) { return std::bit_cast<double>(b ? ~std::uint64_t{0} : std::uint64_t{0}); }
inline D2 d2_gt(D2 a, D2 b) { return {mask_of(a.lo > b.lo), mask_of(a.hi > b.hi)}; }
inline D2 d2_ge(D2 a, D2 b) { return {mask_of(a.lo >= b.lo), mask_of(a.hi >= b.hi)}; }
inline D2 d2_nan(D2 a) { return {mask_of(a.lo != a.lo), mask_of(a.hi != a.hi)}; }
inline D2 d2_either_nan(D2 a, D2 b) { return {mask_of(a.lo != a.lo || b.lo != b.lo), mask_of(a.hi != a.hi || b.hi != b.hi)}; }
inline D2 d2_le(D2 a, D2 b) { return {mask_of(a.lo <= b.lo), mask_of(a.hi <= b.hi)}; }
inline D2 d2_eq(D2 a, D2 b) { return {mask_of(a.lo == b.lo), mask_of(a.hi == b.hi)}; }
inline int d2_bits(D2 mask) {
  return (std::bit_cast<std::uint64_t>(mask.lo) ? 1 : 0) | (std::bit_cast<std::uint64_t>(mask.hi) ? 2 : 0);
}
inline D2 d2_sqrt(D2 a) { return {std::sqrt(a.lo), std::sqrt(a.hi)}; }
inline D2 d2_low_lanes(D2 a, D2 b) { return {a.lo, b.lo}; }
inline D2 d2_high_lanes(D2 a, D2 b) { return {a.hi, b.hi}; }
inline void d2_store(double* a, D2 v) {
  a[0] = v.lo;
  a[1] = v.hi;
}
// A bitwise operation on the bits of each lane.
template <class Op>
inline D2 lanes_bits(D2 a, D2 b, Op op) {
  const auto one = [&](double x, double y) {
    return std::bit_cast<double>(op(std::bit_cast<std::uint64_t>(x), std::bit_cast<std::uint64_t>(y)));
  };
  return {one(a.lo, b.lo), one(a.hi, b.hi)};
}
inline D2 d2_and(D2 a, D2 b) { return lanes_bits(a, b, [](std::uint64_t x, std::uint64_t y) { return x & y; }); }
inline D2 d2_or(D2 a, D2 b) { return lanes_bits(a, b, [](std::uint64_t x, std::uint64_t y) { return x | y; }); }
inline D2 d2_xor(D2 a, D2 b) { return lanes_bits(a, b, [](std::uint64_t x, std::uint64_t y) { return x ^ y; }); }
inline D2 d2_select(D2 mask, D2 a, D2 b) {
  return {std::bit_cast<std::uint64_t>(mask.lo) ? a.lo : b.lo, std::bit_cast<std::uint64_t>(mask.hi) ? a.hi : b.hi};
}
inline D2 d2_abs(D2 a) { return {std::fabs(a.lo), std::fabs(a.hi)}; }
#endif

// std::fmax as the C library computes it: a NaN gives way to the other
// argument (the second when both are NaN) and equal values give the first.
inline D2 d2_fmax(D2 a, D2 b) { return d2_select(d2_nan(a), b, d2_max(b, a)); }

// Lanes holding an infinity become NaN, as Python receives series.
inline D2 d2_nan_for_inf(D2 v) {
  const D2 is_inf = d2_gt(d2_abs(v), d2_splat(std::numeric_limits<double>::max()));
  return d2_select(is_inf, d2_splat(std::numeric_limits<double>::quiet_NaN()), v);
}
inline double nan_for_inf(double x) { return std::isinf(x) ? std::numeric_limits<double>::quiet_NaN() : x; }

// Watches the values a computation writes for an infinity, so that turning
// infinities into NaN (the form Python receives) costs a pass over the
// series only when there is one: a NaN never raises the watch.
struct InfWatch {
  D2 top = d2_splat(0.0), other = d2_splat(0.0);
  void see(D2 v) { top = d2_max(d2_abs(v), top); }
  void see(double v) { see(d2_splat(v)); }
  // Two at once, on two chains of maxima: a loop that sees many values a
  // step waits on one chain half as long.
  void see(D2 a, D2 b) {
    top = d2_max(d2_abs(a), top);
    other = d2_max(d2_abs(b), other);
  }
  bool seen() const {
    const double m = std::numeric_limits<double>::max();
    return d2_lo(top) > m || d2_hi(top) > m || d2_lo(other) > m || d2_hi(other) > m;
  }
};
inline void nan_for_inf(double* values, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    if (std::isinf(values[i])) values[i] = std::numeric_limits<double>::quiet_NaN();
}

// a > b ? a : b, compiled without a branch.
inline double max_gt(double a, double b) {
#if defined(__SSE2__) && !defined(VELMORIC_PORTABLE_LANES)
  return _mm_cvtsd_f64(_mm_max_sd(_mm_set_sd(a), _mm_set_sd(b)));
#else
  return a > b ? a : b;
#endif
}

// The true range of a bar given the previous close: the larger of the bar's
// range and its gaps from that close, by strict comparisons so that a NaN
// difference is never chosen, and without branches.
inline double bar_range(double h, double l, double pc) {
  const double up = max_gt(h - pc, 0.0);
  const double range = max_gt(h - l, up);
  const double down = max_gt(pc - l, 0.0);
  return max_gt(range, down);
}
inline D2 bar_range(D2 h, D2 l, D2 pc) {
  const D2 zero = d2_splat(0.0);
  const D2 up = d2_max(h - pc, zero);
  const D2 range = d2_max(h - l, up);
  const D2 down = d2_max(pc - l, zero);
  return d2_max(range, down);
}
// The true ranges of bars 1..n-1 into out[1..n-1], two bars at a time;
// `seen(h, l, pc, range)` is shown the bars' values and ranges as they go (a
// lone last bar in both lanes).
template <class Seen>
void bar_ranges(const double* h, const double* l, const double* c, std::size_t n, double* out, Seen&& seen) {
  std::size_t i = 1;
  for (; i + 2 <= n; i += 2) {
    const D2 hi = d2_load(h + i), lo = d2_load(l + i), pc = d2_load(c + i - 1);
    const D2 t = bar_range(hi, lo, pc);
    d2_store(out + i, t);
    seen(hi, lo, pc, t);
  }
  for (; i < n; ++i) {
    out[i] = bar_range(h[i], l[i], c[i - 1]);
    seen(d2_splat(h[i]), d2_splat(l[i]), d2_splat(c[i - 1]), d2_splat(out[i]));
  }
}

// Window maxima of pairs of doubles: NaN members never win, equal members
// resolve to the earliest, and a window holding only NaN gives -inf. A
// minimum is the negated maximum of the negated values, which resolves ties
// and NaN the same way.
struct PairMax {
  using Value = D2;
  static Value none() { return d2_splat(-std::numeric_limits<double>::infinity()); }
  // The forward scan keeps the earlier of equals and passes over NaN.
  static Value later(Value x, Value best) { return d2_max(x, best); }
  // The backward scan takes the earlier of equals; NaN is first made -inf.
  static Value earlier(Value best, Value x) { return d2_max(best, d2_max(x, none())); }
  // A suffix (earlier values) against a prefix (later values).
  static Value join(Value prefix, Value suffix) { return d2_max(prefix, suffix); }
};

// Window maxima of pairs of unsigned 128-bit keys: plain maxima.
struct KeyMax {
  using Value = std::array<unsigned __int128, 2>;
  static Value none() { return {0, 0}; }
  static unsigned __int128 m(unsigned __int128 a, unsigned __int128 b) { return a > b ? a : b; }
  static Value later(Value x, Value best) { return {m(x[0], best[0]), m(x[1], best[1])}; }
  static Value earlier(Value best, Value x) { return {m(best[0], x[0]), m(best[1], x[1])}; }
  static Value join(Value prefix, Value suffix) { return {m(prefix[0], suffix[0]), m(prefix[1], suffix[1])}; }
};

// Calls emit(i, m) for i = 0 .. n - 1 in order, m the maximum (under Ops) of
// load(j) over j in [i + 1 - w, i], or over [0, i] while i + 1 < w. w > 0.
template <class Ops, class Load, class Emit>
void window_max(std::size_t n, std::size_t w, Load&& load, Emit&& emit) {
  using V = typename Ops::Value;
  const V none = Ops::none();
  const std::size_t head = std::min(w, n);
  V p = none;
  for (std::size_t i = 0; i < head; ++i) {
    p = Ops::later(load(i), p);
    emit(i, p);
  }
  if (n <= w) return;
  // prev holds the suffix maxima of the block before the current one, cur
  // receives the current block's; slot w is the empty suffix.
  struct Slot {
    V v;
  };
  std::vector<Slot> buffer(2 * (w + 1));
  Slot* prev = buffer.data();
  Slot* cur = prev + (w + 1);
  prev[w].v = none;
  cur[w].v = none;
  V s = none;
  for (std::size_t r = w; r-- > 0;) {
    s = Ops::earlier(s, load(r));
    prev[r].v = s;
  }
  for (std::size_t start = w; start < n; start += w) {
    const std::size_t len = std::min(w, n - start);
    p = none;
    if (len == w && n - start > w) {
      // The block's own suffixes, for the next block, in the same pass: two
      // independent scans.
      s = none;
      for (std::size_t r = 0; r < w; ++r) {
        p = Ops::later(load(start + r), p);
        emit(start + r, Ops::join(p, prev[r + 1].v));
        const std::size_t q = w - 1 - r;
        s = Ops::earlier(s, load(start + q));
        cur[q].v = s;
      }
      std::swap(prev, cur);
    } else {
      for (std::size_t r = 0; r < len; ++r) {
        p = Ops::later(load(start + r), p);
        emit(start + r, Ops::join(p, prev[r + 1].v));
      }
    }
  }
}

// (high, -low): the highest high and, negated, the lowest low in one scan.
inline D2 high_negated_low(double high, double low) { return d2(high, -low); }

// An unsigned key in the order of the doubles, equal for equal doubles (the
// two zeros alike), 0 for NaN and above 0 for every other value.
inline std::uint64_t order_key(double x) {
  if (x != x) return 0;
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(x + 0.0);
  const std::uint64_t flip = static_cast<std::uint64_t>(static_cast<std::int64_t>(bits) >> 63) | (std::uint64_t{1} << 63);
  return bits ^ flip;
}
// The same in the reverse order of the doubles, still 0 for NaN.
inline std::uint64_t reverse_order_key(double x) {
  if (x != x) return 0;
  return ~order_key(x);
}

}  // namespace velmoric::indicators::utils::detail
