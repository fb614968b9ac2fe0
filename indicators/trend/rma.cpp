#include "indicators/trend/rma.hpp"

#include <cmath>

#include "indicators/internal/primitives.hpp"
#include "indicators/utils/rolling.hpp"

namespace velmoric::indicators::trend {

namespace {

struct RmaChain {
  using State = double;
  const double* values;
  double* out;
  double keep, p;

  State guess(std::size_t i) const {
    const double v = values[i - 1];
    return std::isfinite(v) ? v : 0.0;
  }
  void step(State& y, std::size_t i) {
    y = (y * keep + values[i]) / p;
    out[i] = y;
  }
  // Two stretches per register.
  template <std::size_t K>
  void run(std::array<State, K>& s, const std::array<std::size_t, K>& at, std::size_t count) {
    using namespace utils::detail;
    static_assert(K % 2 == 0);
    const double* const v = values;
    double* const o = out;
    const D2 vkeep = d2_splat(keep), vp = d2_splat(p);
    D2 y[K / 2];
    std::size_t a[K];
#pragma GCC unroll 8
    for (std::size_t m = 0; m < K / 2; ++m) y[m] = d2(s[2 * m], s[2 * m + 1]);
    for (std::size_t k = 0; k < K; ++k) a[k] = at[k];
    for (std::size_t j = 0; j < count; ++j) {
#pragma GCC unroll 8
      for (std::size_t m = 0; m < K / 2; ++m) {
        const std::size_t i0 = a[2 * m] + j, i1 = a[2 * m + 1] + j;
        y[m] = (y[m] * vkeep + d2_gather(v + i0, v + i1)) / vp;
        d2_scatter(o + i0, o + i1, y[m]);
      }
    }
#pragma GCC unroll 8
    for (std::size_t m = 0; m < K / 2; ++m) {
      s[2 * m] = d2_lo(y[m]);
      s[2 * m + 1] = d2_hi(y[m]);
    }
  }
};

}  // namespace

Series rma(In values, std::size_t period) {
  const std::size_t n = values.size();
  if (period == 0) return internal::nan_vec(n);
  Series out(n);
  // The warm-up holds the running mean so far instead of NaN.
  const std::size_t head = period < n ? period : n;
  double sum = 0.0;
  for (std::size_t i = 0; i < head; ++i) {
    sum += values[i];
    out[i] = sum / static_cast<double>(i + 1);
  }
  if (head == n) return out;
  RmaChain chain{values.data(), out.data(), static_cast<double>(period - 1), static_cast<double>(period)};
  detail::run_forgetting<4>(chain, out[period - 1], period, n, detail::forgetting_steps(period));
  return out;
}

}  // namespace velmoric::indicators::trend
