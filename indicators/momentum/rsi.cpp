#include "indicators/momentum/rsi.hpp"

#include <array>

#include "indicators/internal/generated_series.hpp"
#include "indicators/internal/primitives.hpp"
#include "indicators/internal/window.hpp"

namespace velmoric::indicators::momentum {

namespace {

constexpr std::uint32_t kDefaultPeriod = 14;

// 100 - 100 / (100 + 1): the value of a strength ratio of 100, used when
// nothing was lost.
constexpr double kNoLossValue = 99.00990099009901;

// Of one bar (doubles), or of two in the lanes of a register.
template <class V>
V strength_index(V gain, V loss) {
  const V none{};
  return loss == none ? none + kNoLossValue : 100.0 - 100.0 / (gain / loss + 1.0);
}

// Wilder's averages of the gains and the losses as one recurrence, each
// bar's index written as the chain passes it: the divisions hang off the
// chain, so they overlap its next steps rather than hold them up.
struct AverageChain {
  using Pair = double __attribute__((vector_size(16)));
  using State = Pair;
  static constexpr double kStretchCost = 0.8;  // two divisions a step
  const double* values;
  double* out;
  double keep, weight;

  State guess(std::size_t) const { return State{0.0, 0.0}; }
  void advance(State& s, std::size_t i) const {
    const double d = values[i] - values[i - 1];
    s = s * keep + Pair{indicators::detail::larger_of(d, 0.0), indicators::detail::larger_of(-d, 0.0)} * weight;
  }
  void step(State& s, std::size_t i) const {
    advance(s, i);
    out[i] = strength_index(s[0], s[1]);
  }
  // The stretches two by two: the indices of a pair of them divide in the
  // lanes of one register, half the divisions a bar.
  template <std::size_t K>
  void run(std::array<State, K>& s, const std::array<std::size_t, K>& at, std::size_t count) const {
    static_assert(K % 2 == 0);
    std::array<State, K> y = s;
    double* const o = out;
    for (std::size_t t = 0; t < count; ++t) {
      if ((t & 7) == 0)
        for (std::size_t k = 0; k < K; ++k) internal::prefetch_ahead<1>(at[k] + t, values, o);
#pragma GCC unroll 4
      for (std::size_t m = 0; m < K / 2; ++m) {
        const std::size_t i0 = at[2 * m] + t, i1 = at[2 * m + 1] + t;
        advance(y[2 * m], i0);
        advance(y[2 * m + 1], i1);
        const Pair gain = {y[2 * m][0], y[2 * m + 1][0]}, loss = {y[2 * m][1], y[2 * m + 1][1]};
        const Pair r = strength_index(gain, loss);
        o[i0] = r[0];
        o[i1] = r[1];
      }
    }
    s = y;
  }
};

}  // namespace

void rsi(In values, std::optional<std::uint32_t> period, std::span<double> out) {
  const std::size_t n = values.size();
  const std::size_t p = period.value_or(kDefaultPeriod);
  double* o = out.data();
  if (p < 2 || n <= p) {
    for (std::size_t i = 0; i < n; ++i) o[i] = kNaN;
    return;
  }
  const double* v = values.data();
  for (std::size_t i = 0; i < p; ++i) o[i] = kNaN;
  // A comparison with NaN fails both ways, so a NaN change is neither.
  double gain = 0.0, loss = 0.0;
  for (std::size_t i = 1; i <= p; ++i) {
    const double d = v[i] - v[i - 1];
    gain += d > 0.0 ? d : 0.0;
    loss += d < 0.0 ? -d : 0.0;
  }
  const double pd = static_cast<double>(p);
  gain /= pd;
  loss /= pd;
  o[p] = strength_index(gain, loss);
  const double weight = 1.0 / pd;
  const double keep = 1.0 - weight;
  AverageChain chain{v, o, keep, weight};
  internal::run_side_by_side<4>(chain, AverageChain::State{gain, loss}, p + 1, n, internal::forgetting_steps(weight));
}

Series rsi(In values, std::optional<std::uint32_t> period) {
  Series out(values.size());
  rsi(values, period, out);
  return out;
}

}  // namespace velmoric::indicators::momentum
