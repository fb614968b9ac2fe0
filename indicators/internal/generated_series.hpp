// A series built value by value, first to last, straight into its storage.
// A vector of doubles made at its length is zero-filled first, a pass over
// the memory as costly as the computation of many indicators; built from a
// range of forward iterators it constructs each element exactly once, in
// order, from the range. The step is called once per position in that order,
// so it may carry state from one value to the next (a running total).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "indicators/internal/error.hpp"

namespace velmoric::indicators::detail {

template <class Step>
class StepPositions {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = double;
  using difference_type = std::ptrdiff_t;
  using pointer = const double*;
  using reference = double;

  StepPositions() = default;
  StepPositions(Step* step, std::size_t i) : step_(step), i_(i) {}
  double operator*() const { return (*step_)(i_); }
  StepPositions& operator++() {
    ++i_;
    return *this;
  }
  StepPositions operator++(int) {
    StepPositions before = *this;
    ++i_;
    return before;
  }
  friend bool operator==(const StepPositions& a, const StepPositions& b) { return a.i_ == b.i_; }

 private:
  Step* step_ = nullptr;
  std::size_t i_ = 0;
};

// Series of n values, the i-th being step(i), called for i = 0, 1, ..., n-1.
// The step is best kept small enough to inline: behind a call, the loop's
// position stays in memory.
template <class Step>
Series generate_series(std::size_t n, Step step) {
  return Series(StepPositions<Step>(&step, 0), StepPositions<Step>(&step, n));
}

// Two doubles in one register, operated on lane by lane with the scalar
// operations' exact IEEE results; comparisons give lane masks (all ones or
// zero).
using Pair = double __attribute__((vector_size(16)));
using PairMask = long long __attribute__((vector_size(16)));
inline Pair load_pair(const double* p) {
  Pair v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
// The lanes of `v` where `mask` is set, +0.0 elsewhere.
inline Pair masked(Pair v, PairMask mask) {
  PairMask bits;
  std::memcpy(&bits, &v, sizeof v);
  bits &= mask;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

// out[i] = one(i) for i = from, from + 1, ..., to - 1, in that order;
// two(i) gives the values of i and i + 1 at once, as one(i) then
// one(i + 1) would. A long result is written past the cache, in whole
// lines and without being read in first, which leaves the memory bus to
// the inputs and the output alone; a short one is wanted in the cache next,
// and is written a pair at a time too.
template <class One, class Two>
void write_in_order(double* out, std::size_t from, std::size_t to, One&& one, Two&& two) {
  std::size_t i = from;
#if defined(__SSE2__)
  constexpr std::size_t kLong = std::size_t{1} << 17;
  if (to - i >= kLong) {
    if ((reinterpret_cast<std::uintptr_t>(out + i) & 15) != 0) {
      out[i] = one(i);
      ++i;
    }
    if ((reinterpret_cast<std::uintptr_t>(out + i) & 15) == 0) {
      for (; i + 2 <= to; i += 2) _mm_stream_pd(out + i, static_cast<__m128d>(two(i)));
      _mm_sfence();
    }
  }
#endif
  for (; i + 2 <= to; i += 2) {
    const Pair v = two(i);
    std::memcpy(out + i, &v, sizeof v);
  }
  if (i < to) out[i] = one(i);
}

// a > b ? a : b and a < b ? a : b (the second operand for NaN and for equal
// operands), without a branch: for comparisons the data decides unpredictably.
inline double larger_of(double a, double b) {
#if defined(__SSE2__)
  return _mm_cvtsd_f64(_mm_max_sd(_mm_set_sd(a), _mm_set_sd(b)));
#else
  return a > b ? a : b;
#endif
}
inline double smaller_of(double a, double b) {
#if defined(__SSE2__)
  return _mm_cvtsd_f64(_mm_min_sd(_mm_set_sd(a), _mm_set_sd(b)));
#else
  return a < b ? a : b;
#endif
}

// The simple moving average of internal::sma, one position at a time: the
// running sum takes in each number and gives back the one leaving the
// window, a NaN is counted instead, and a full window with no NaN has the
// mean sum / period. Two series side by side, each lane on its own. Kept in
// separate named locals (not arrays indexed in a loop), the sums stay in
// registers.
struct RunningMeans {
  Pair sum = {0.0, 0.0};
  std::size_t nans_low = 0, nans_high = 0;

  void enter(Pair x) {
    if (x[0] == x[0] && x[1] == x[1]) [[likely]] {
      sum += x;
      return;
    }
    if (x[0] != x[0]) ++nans_low;
    else sum[0] += x[0];
    if (x[1] != x[1]) ++nans_high;
    else sum[1] += x[1];
  }
  void leave(Pair x) {
    if (x[0] == x[0] && x[1] == x[1]) [[likely]] {
      sum -= x;
      return;
    }
    if (x[0] != x[0]) --nans_low;
    else sum[0] -= x[0];
    if (x[1] != x[1]) --nans_high;
    else sum[1] -= x[1];
  }
  // The means once the window is full; NaN in a lane whose window holds one.
  Pair means(Pair period) const {
    Pair m = sum / period;
    if (nans_low != 0) m[0] = __builtin_nan("");
    if (nans_high != 0) m[1] = __builtin_nan("");
    return m;
  }
};

}  // namespace velmoric::indicators::detail
