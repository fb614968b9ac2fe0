// Wilder's average y[i] = (y[i - 1] * (p - 1) + t[i]) / p is one long chain.
// Its step is taken as y[i - 1] * keep + t[i] * share with the weights of
// WilderWeights: a multiply and an add on the chain where the quotient form
// puts a division (about six cycles a step in place of twenty), within a
// few units in the last place of the quotient form. It forgets its start at
// the rate keep, so its stretches run side by side
// (internal::run_side_by_side), two to a register, with the same doubles as
// the one serial chain.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>

#include "indicators/internal/window.hpp"
#include "indicators/utils/rolling.hpp"

namespace velmoric::indicators::trend::detail {

// keep = (p - 1) / p rounded once and share = 1 - keep, which is exact: the
// two weights sum to 1 exactly.
struct WilderWeights {
  double keep, share;
  explicit WilderWeights(std::size_t period)
      : keep(static_cast<double>(period - 1) / static_cast<double>(period)), share(1.0 - keep) {}
};

// Wilder's average of the terms `terms` gives, as a chain for
// internal::run_side_by_side. Terms provides
//   double at(std::size_t i) const;                 the term of index i
//   D2 at(std::size_t i0, std::size_t i1) const;    the terms of two indices
//   void wrote(std::size_t i, double t, double y);  sees a term and the average
//   void wrote(std::size_t i0, std::size_t i1, D2 t, D2 y);
//   void prefetch_ahead(std::size_t i) const;       see internal::prefetch_ahead
//   const double* block(std::size_t i, std::size_t m, double* buf);
//       the terms of indices i .. i + m - 1 (m at most kWilderBlock), in buf
//       or in storage of its own, as `wrote` would see them
//   void averaged(const double* y, std::size_t m);  sees the averages of a block
//       and writes what else it keeps of them
//   static constexpr double kStretchCost;           see internal::run_side_by_side
inline constexpr std::size_t kWilderBlock = 32;

template <class Terms>
struct WilderChain {
  using State = double;
  using D2 = utils::detail::D2;
  static constexpr double kStretchCost = Terms::kStretchCost;
  Terms terms;
  double* out;
  WilderWeights w;

  State guess(std::size_t i) const {
    const double t = terms.at(i - 1);
    return std::isfinite(t) ? t : 0.0;
  }
  void step(State& y, std::size_t i) {
    const double t = terms.at(i);
    y = y * w.keep + t * w.share;
    out[i] = y;
    terms.wrote(i, t, y);
  }
  // The serial chain a block at a time: the terms of a block first, in
  // lanes, so that the loop on the chain holds little besides its step. The
  // blocks are short enough for the processor to compute the next block's
  // terms while this block's chain, which waits on each step, runs.
  void steps(State& s, std::size_t from, std::size_t to) {
    double buf[kWilderBlock];
    const double keep = w.keep, share = w.share;
    double y = s;  // in a register: the averages written could be s
    for (std::size_t i = from; i < to; i += kWilderBlock) {
      const std::size_t m = to - i < kWilderBlock ? to - i : kWilderBlock;
      const double* t = terms.block(i, m, buf);
      double* const o = out + i;
      for (std::size_t k = 0; k < m; ++k) {
        y = y * keep + t[k] * share;
        o[k] = y;
      }
      terms.averaged(o, m);
    }
    s = y;
  }
  // Two stretches per register.
  template <std::size_t K>
  void run(std::array<State, K>& s, const std::array<std::size_t, K>& at, std::size_t count) {
    using namespace utils::detail;
    static_assert(K % 2 == 0);
    double* const o = out;
    const D2 vkeep = d2_splat(w.keep), vshare = d2_splat(w.share);
    Terms local = terms;
    D2 y[K / 2];
    std::size_t a[K];
#pragma GCC unroll 8
    for (std::size_t m = 0; m < K / 2; ++m) y[m] = d2(s[2 * m], s[2 * m + 1]);
    for (std::size_t k = 0; k < K; ++k) a[k] = at[k];
    for (std::size_t j = 0; j < count; ++j) {
      if ((j & 7) == 0) {
#pragma GCC unroll 8
        for (std::size_t k = 0; k < K; ++k) {
          local.prefetch_ahead(a[k] + j);
          internal::prefetch_ahead<0>(a[k] + j, o);
        }
      }
#pragma GCC unroll 8
      for (std::size_t m = 0; m < K / 2; ++m) {
        const std::size_t i0 = a[2 * m] + j, i1 = a[2 * m + 1] + j;
        const D2 t = local.at(i0, i1);
        y[m] = y[m] * vkeep + t * vshare;
        d2_scatter(o + i0, o + i1, y[m]);
        local.wrote(i0, i1, t, y[m]);
      }
    }
    terms = local;
#pragma GCC unroll 8
    for (std::size_t m = 0; m < K / 2; ++m) {
      s[2 * m] = d2_lo(y[m]);
      s[2 * m + 1] = d2_hi(y[m]);
    }
  }
};

}  // namespace velmoric::indicators::trend::detail
