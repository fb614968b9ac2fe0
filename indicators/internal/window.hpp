// Building blocks of the sliding-window computations: a monotonic index
// queue for window extremes and shifted, compensated sums for window moments.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "indicators/internal/error.hpp"
#include "indicators/utils/rolling.hpp"


namespace velmoric::indicators::internal {

// Indices of a window whose values are monotonic under Better (a strict
// order), so that the front holds the window's extreme. Equal values keep
// their order: the front is the earliest of several equal extremes, as a
// left-to-right scan that replaces only on a strict improvement finds it.
template <class Better>
class ExtremeQueue {
 public:
  ExtremeQueue(In values, std::size_t window)
      : values_(values), slots_(std::max<std::size_t>(1, std::min(window, values.size()))) {}

  // Callers leave out the values a window ignores (NaN) and expire before
  // pushing, so the queue never holds more than a window of indices.
  void push(std::size_t i) {
    while (size_ > 0 && Better{}(values_[i], values_[slots_[slot(size_ - 1)]])) --size_;
    slots_[slot(size_)] = i;
    ++size_;
  }
  void expire_before(std::size_t first) {
    while (size_ > 0 && slots_[head_] < first) {
      head_ = head_ + 1 == slots_.size() ? 0 : head_ + 1;
      --size_;
    }
  }
  bool empty() const { return size_ == 0; }
  double front() const { return values_[slots_[head_]]; }

 private:
  // The k-th slot from the head; k never exceeds the capacity.
  std::size_t slot(std::size_t k) const {
    const std::size_t room = slots_.size() - head_;
    return k < room ? head_ + k : k - room;
  }

  In values_;
  std::vector<std::size_t> slots_;
  std::size_t head_ = 0, size_ = 0;
};

// Neumaier's compensated summation: additions and later removals of the same
// terms leave no drift behind, however long the series.
struct CompensatedSum {
  double sum = 0.0, carry = 0.0;
  void add(double x) {
    const double t = sum + x;
    carry += std::fabs(sum) >= std::fabs(x) ? (sum - t) + x : (x - t) + sum;
    sum = t;
  }
  double value() const { return sum + carry; }
};

// Sums of the deviations of a window's values from a shift close to their
// mean, so that the sum of squared deviations from the mean is computed
// without cancellation. When the mean has drifted far from the shift (the
// squared deviations from the shift exceed those from the mean sixteenfold)
// the owner recentres the sums on the window's present mean.
struct ShiftedSums {
  double shift = 0.0;
  CompensatedSum first, second;

  void add(double x) {
    const double d = x - shift;
    first.add(d);
    second.add(d * d);
  }
  void remove(double x) {
    const double d = x - shift;
    first.add(-d);
    second.add(-(d * d));
  }
  void recentre(double new_shift) { *this = ShiftedSums{new_shift, {}, {}}; }
  double mean(double count) const { return shift + first.value() / count; }
  double squared_deviations(double count) const {
    const double s = first.value();
    return second.value() - s * s / count;
  }
  // False also when the sums are not numbers.
  bool accurate(double count) const { return second.value() <= 16.0 * squared_deviations(count); }
};

// The same for pairs, with the sum of cross products of the deviations.
struct ShiftedPairSums {
  ShiftedSums x, y;
  CompensatedSum cross;

  void add(double a, double b) {
    cross.add((a - x.shift) * (b - y.shift));
    x.add(a);
    y.add(b);
  }
  void remove(double a, double b) {
    cross.add(-((a - x.shift) * (b - y.shift)));
    x.remove(a);
    y.remove(b);
  }
  void recentre(double shift_x, double shift_y) {
    x.recentre(shift_x);
    y.recentre(shift_y);
    cross = {};
  }
  double co_deviations(double count) const { return cross.value() - x.first.value() * y.first.value() / count; }
  bool accurate(double count) const { return x.accurate(count) && y.accurate(count); }
};

// The run of equal values that ends at the latest value taken. A window that
// lies within it holds one value only, so its mean is that value and its
// deviations are 0, exactly; a running sum over the same window still
// carries the roundings of the values that have left it.
class EqualRun {
 public:
  // Without a branch: values may repeat as unpredictably as the data has it.
  void take(double x) {
    equal_ = (equal_ + 1) & (std::size_t{0} - static_cast<std::size_t>(x == last_));
    last_ = x;
  }
  // The last `period` values taken are equal (none of them NaN, then).
  bool covers(std::size_t period) const { return equal_ + 1 >= period; }

 private:
  double last_ = std::numeric_limits<double>::quiet_NaN();
  std::size_t equal_ = 0;  // neighbours equal to the value before them, back from the latest
};

// The windows of `period` bars that hold marked bars only, found 64 bars at a
// time from words of marks (bit k of a word: its k-th bar), word after word.
// A run of marks within the word is doubled up by shifts and ands (a bar
// ending runs of s and of s shifted by s ends one of 2s); the marks that
// open the word extend the run that the words before it closed with.
class MarkedRuns {
 public:
  explicit MarkedRuns(std::size_t period) : period_(period) {}
  // Bit k set where the window of `period` bars ending at the word's k-th bar
  // holds marked bars only (bars before the first word count as unmarked).
  std::uint64_t next(std::uint64_t marks) {
    std::uint64_t within = 0;
    if (period_ <= 64) {
      within = marks;
      std::size_t run = 1;
      for (; 2 * run <= period_; run *= 2) within &= within << run;
      if (run < period_) within &= within << (period_ - run);
    }
    // Bar k below `opening` ends a run of before_ + k + 1 marks.
    const std::size_t opening = static_cast<std::size_t>(std::countr_one(marks));
    const std::size_t first = period_ > before_ ? period_ - 1 - before_ : 0;
    const std::uint64_t across = first < opening ? below(opening) & ~below(first) : 0;
    before_ = marks == ~std::uint64_t{0} ? before_ + 64 : static_cast<std::size_t>(std::countl_one(marks));
    return within | across;
  }

 private:
  static std::uint64_t below(std::size_t k) { return k >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << k) - 1; }

  std::size_t period_;
  std::size_t before_ = 0;  // marked bars running up to the word
};

// Whether a window of `period` values ending in [from, to) (from >= period
// - 1) may hold one value only. Such a window holds period - 1 values running
// that repeat the one before them: for windows of more than three values,
// two of them running start at a multiple of the largest power of two s <=
// period - 2, so a look every s values finds them. Shorter windows take a
// look at each value that repeats the one before it (twice running for three
// values), in a pass of two lanes at a time, four pairs a step.
inline bool may_hold_flat_window(const double* v, std::size_t period, std::size_t from, std::size_t to) {
  if (period == 1) return from < to;
  if (period > 3) {
    const std::size_t s = std::bit_floor(period - 2);
    for (std::size_t j = (from + 2 - period + s - 1) & ~(s - 1); j + 1 < to; j += s)
      if (v[j] == v[j - 1] && v[j + 1] == v[j]) return true;
    return false;
  }
  const bool twice = period > 2;
  using namespace utils::detail;
  D2 seen = d2_splat(0.0);
  const auto at = [&](std::size_t i) {
    const D2 before = d2_load(v + i - 1), repeat = d2_eq(d2_load(v + i), before);
    return twice ? d2_and(repeat, d2_eq(before, d2_load(v + i - 2))) : repeat;
  };
  std::size_t i = from;
  for (; i + 8 <= to; i += 8)
    seen = d2_or(seen, d2_or(d2_or(at(i), at(i + 2)), d2_or(at(i + 4), at(i + 6))));
  for (; i + 2 <= to; i += 2) seen = d2_or(seen, at(i));
  bool any = d2_bits(seen) != 0;
  for (; i < to; ++i) any = any || (v[i] == v[i - 1] && (!twice || v[i - 1] == v[i - 2]));
  return any;
}

// Calls flat(i) for each i in [from, to) (from >= period - 1) where the
// window of `period` values ending at i holds one value only. Such windows
// are rare in most series: a stretch that cannot hold one is passed over on
// a few looks (may_hold_flat_window), and the scan of one that may passes
// over the values that do not repeat the one before them on one comparison
// each.
template <class Flat>
void for_each_flat_window(const double* v, std::size_t period, std::size_t from, std::size_t to, Flat&& flat) {
  if (!may_hold_flat_window(v, period, from, to)) return;
  if (period == 1) {
    for (std::size_t i = from; i < to; ++i) flat(i);
    return;
  }
  std::size_t start = from + 1 - period;  // where the run of equal values ending at i begins
  for (std::size_t i = start + 1; i < to; ++i) {
    if (!(v[i] == v[i - 1])) [[likely]] {
      start = i;
      continue;
    }
    if (i >= from && i + 1 - start >= period) flat(i);
  }
}

// Two stretches of windows side by side, one in each lane, watched for a
// value that repeats the one before it (for windows of more than two
// values, twice running), which every window of one value holds. The lanes'
// stretches start at a and b, at least `period` into the series.
class RepeatWatch {
 public:
  using D2 = utils::detail::D2;
  RepeatWatch(const double* v, std::size_t period, std::size_t a, std::size_t b)
      : last_(utils::detail::d2(v[a - 1], v[b - 1])) {
    using namespace utils::detail;
    const D2 none = d2_splat(0.0), all = d2_eq(none, none);
    short_ = period <= 2 ? all : none;
    repeated_ = period <= 2 ? all : d2_eq(last_, d2(v[a - 2], v[b - 2]));
    seen_ = period == 1 ? all : none;
  }
  void take(D2 x) {
    using namespace utils::detail;
    const D2 repeat = d2_eq(x, last_);
    seen_ = d2_or(seen_, d2_and(repeat, repeated_));
    repeated_ = d2_or(repeat, short_);
    last_ = x;
  }
  // Bit k set where lane k may hold a window of equal values.
  int lanes() const { return utils::detail::d2_bits(seen_); }

 private:
  D2 last_, short_, repeated_, seen_;
};

// The non-finite members of a window. enter/leave return the term's share of
// the finite sum (0 for a non-finite term).
class NonFiniteTally {
 public:
  double enter(double x) { return count(x, 1); }
  double leave(double x) { return count(x, -1); }
  // What summing the window afresh gives, with positive weights, when its
  // finite terms sum to `finite`.
  double resolve(double finite) const {
    constexpr double inf = std::numeric_limits<double>::infinity();
    if (nan_ > 0 || (pos_ > 0 && neg_ > 0)) return std::numeric_limits<double>::quiet_NaN();
    if (pos_ > 0) return inf;
    if (neg_ > 0) return -inf;
    return finite;
  }

 private:
  double count(double x, std::ptrdiff_t step) {
    if (std::isfinite(x)) return x;
    (std::isnan(x) ? nan_ : x > 0 ? pos_ : neg_) += step;
    return 0.0;
  }

  std::ptrdiff_t nan_ = 0, pos_ = 0, neg_ = 0;
};

}  // namespace velmoric::indicators::internal

namespace velmoric::indicators::internal {

// A recurrence that forgets its start (an exponential or Wilder average, say)
// reaches, some steps after being started anywhere, exactly the doubles of
// the chain started at the beginning: from the first index where two states
// are equal the two are one computation. So K chains run side by side over K
// stretches, each begun `warm` steps early from a guess, and each stretch is
// kept only when its chain's state where the previous stretch ends equals
// that stretch's exact state; one that has not met is recomputed from that
// state. The values are those of the single serial chain, always.
//
// Chain provides
//   using State = ...;                       trivially copyable
//   State guess(std::size_t i) const;        a state to start at i from
//   void step(State& s, std::size_t i);      advances s through i, writing i
//   static constexpr double kStretchCost;    a step of one of several
//       stretches run side by side, where the processor's throughput binds
//       them, as a fraction of a step of the serial chain
// and may provide, to step the K chains its own way (in the lanes of
// registers, say),
//   void run(std::array<State, K>& s, const std::array<std::size_t, K>& at, std::size_t count);
//       advances each s[k] through at[k], at[k] + 1, ... (count steps);
//   void steps(State& s, std::size_t from, std::size_t to);
//       advances s through [from, to), as step does one index at a time.
// Given the exact state before `from`, runs through [from, to) and returns
// the exact state after to - 1. K stretches reading and writing several
// series each are more streams than the hardware follows on its own: a
// chain's steps may ask for their lines ahead (prefetch_ahead).

// Asks for the cache lines kPrefetchAhead indices past index i of the
// series p: the first `Reads` of them to be read, the others written. A loop
// asks once in eight steps, a line's worth of doubles. The addresses are only
// hints: one past a series' end is harmless. Inlined always: a call to a
// function without effects may be dropped whole before it would be inlined.
inline constexpr std::size_t kPrefetchAhead = 64;  // eight cache lines of doubles
template <std::size_t Reads, class... P>
[[gnu::always_inline]] inline void prefetch_ahead(std::size_t i, const P*... p) {
  const auto ahead = [i](const double* q) {
    return reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(q) + (i + kPrefetchAhead) * sizeof(double));
  };
  std::size_t k = 0;
  ((k++ < Reads ? __builtin_prefetch(ahead(p)) : __builtin_prefetch(ahead(p), 1)), ...);
}

// The serial chain through [from, to).
template <class Chain>
void run_serial(Chain& chain, typename Chain::State& s, std::size_t from, std::size_t to) {
  if constexpr (requires { chain.steps(s, from, to); }) {
    if (from < to) chain.steps(s, from, to);
  } else {
    for (std::size_t i = from; i < to; ++i) chain.step(s, i);
  }
}

// The next smaller number of stretches to try after k: half of k while that
// stays even, else 1, the serial chain.
constexpr std::size_t fewer_stretches(std::size_t k) { return k % 4 == 0 ? k / 2 : 1; }

// How many stretches to run over len steps, each begun `warm` steps early:
// K or one of the fewer numbers after it, or 1 for the serial chain. Stretches
// are taken only where they take at most nine tenths of the serial chain's
// time, and fewer only where they are faster by more than a twentieth. The
// time of k stretches: each waits on its own chain through its warm-up and
// its stretch, and together they take k times as many steps of the
// processor's throughput, at `cost` a serial step each.
template <std::size_t K>
std::size_t stretch_count(std::size_t len, std::size_t warm, double cost) {
  std::size_t best = 1;
  double best_time = 0.9 * static_cast<double>(len);
  if (warm >= len) return best;
  for (std::size_t k = K; k >= 2; k = fewer_stretches(k)) {
    const double path = static_cast<double>(warm) + static_cast<double>((len - warm) / k);
    const double time = path * std::max(1.0, cost * static_cast<double>(k));
    if (best == 1 ? time <= best_time : time * 1.05 < best_time) {
      best = k;
      best_time = time;
    }
  }
  return best;
}

// A stride for K stretches, at most `most`, that puts no two stretches'
// starts near the same offset within a page (4,096 bytes, 512 doubles):
// there the processor takes a stretch's read for a recent write of another
// at that offset and holds it back until the write is done (4K aliasing),
// on every step where both are in flight. The processor holds about a
// hundred writes in flight: some 128 / K steps of K stretches. The serial
// chain after the stretches takes the steps a shorter stride leaves.
template <std::size_t K>
std::size_t spread_stride(std::size_t most) {
  constexpr std::size_t page = 512, near = 128 / K + 8;
  const auto spread = [](std::size_t stride) {
    for (std::size_t j = 1; j < K; ++j) {
      const std::size_t offset = j * stride % page;
      if (offset < near || offset > page - near) return false;
    }
    return true;
  };
  // Shortened by at most a 64th, where the steps it costs the serial chain
  // are few beside the stretches'.
  const std::size_t least = most - std::min(page - 1, most / 64);
  for (std::size_t stride = most; stride >= least && stride > 0; --stride)
    if (spread(stride)) return stride;
  return most;
}

template <std::size_t K, class Chain>
typename Chain::State run_stretches(Chain& chain, typename Chain::State exact, std::size_t from, std::size_t to,
                                    std::size_t warm, std::size_t count) {
  using State = typename Chain::State;
  if (count < K) {
    if constexpr (fewer_stretches(K) > 1) return run_stretches<fewer_stretches(K)>(chain, exact, from, to, warm, count);
    run_serial(chain, exact, from, to);
    return exact;
  }
  const std::size_t len = to - from;
  const auto run = [&chain](std::array<State, K>& s, const std::array<std::size_t, K>& at, std::size_t count) {
    if constexpr (requires { chain.run(s, at, count); }) {
      chain.run(s, at, count);
    } else {
      for (std::size_t t = 0; t < count; ++t) {
#pragma GCC unroll 8
        for (std::size_t k = 0; k < K; ++k) chain.step(s[k], at[k] + t);
      }
    }
  };
  // Chain k steps through from + k * stride + t; the stretch it keeps starts
  // at b_k = from + warm + k * stride. Its warm-up writes indices that chain
  // k - 1 writes again later.
  const std::size_t stride = spread_stride<K>((len - warm) / K);
  std::array<State, K> s;
  std::array<std::size_t, K> at;
  s[0] = exact;
  for (std::size_t k = 0; k < K; ++k) at[k] = from + k * stride;
  for (std::size_t k = 1; k < K; ++k) s[k] = chain.guess(at[k]);
  run(s, at, warm);
  for (auto& a : at) a += warm;
  const std::array<State, K> met = s;  // each chain's state before its stretch
  run(s, at, stride);
  exact = s[0];
  for (std::size_t k = 1; k < K; ++k) {
    if (std::memcmp(&met[k], &exact, sizeof exact) != 0) {
      State t = exact;
      run_serial(chain, t, at[k], at[k] + stride);
      s[k] = t;
    }
    exact = s[k];
  }
  run_serial(chain, exact, from + warm + K * stride, to);
  return exact;
}

template <std::size_t K, class Chain>
typename Chain::State run_side_by_side(Chain& chain, typename Chain::State exact, std::size_t from, std::size_t to,
                                       std::size_t warm) {
  const std::size_t len = to > from ? to - from : 0;
  if (len == 0) return exact;
  return run_stretches<K>(chain, exact, from, to, warm, stretch_count<K>(len, warm, Chain::kStretchCost));
}

}  // namespace velmoric::indicators::internal
