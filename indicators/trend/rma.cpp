/*
 * Computes Wilder's average by seeding it with the running mean of the first period values and
 * handing the rest to a WilderChain. ValueTerms feeds the chain the input values unchanged and
 * keeps nothing of the averages written.
 */
#include "indicators/trend/rma.hpp"

#include <cmath>

#include "indicators/internal/primitives.hpp"
#include "indicators/internal/window.hpp"
#include "indicators/utils/rolling.hpp"

namespace velmoric::indicators::trend {

namespace {

// The terms are the values themselves.
struct ValueTerms {
  static constexpr double kStretchCost = 0.3;
  const double* values;
  double at(std::size_t i) const { return values[i]; }
  [[gnu::always_inline]] void prefetch_ahead(std::size_t i) const { internal::prefetch_ahead<1>(i, values); }
  utils::detail::D2 at(std::size_t i0, std::size_t i1) const { return utils::detail::d2_gather(values + i0, values + i1); }
  // The terms are already contiguous, so the buffer goes unused.
  const double* block(std::size_t i, std::size_t, double*) const { return values + i; }
  // Only out keeps the averages, so these hooks do nothing.
  void averaged(const double*, std::size_t) const {}
  void wrote(std::size_t, double, double) {}
  void wrote(std::size_t, std::size_t, utils::detail::D2, utils::detail::D2) {}
};

}  // namespace

Series rma(In values, std::size_t period) {
  const std::size_t n = values.size();
  // A zero period gives all NaN, as long as the input.
  if (period == 0) return internal::nan_vec(n);
  Series out(n);
  // The warm-up holds the running mean so far instead of NaN.
  const std::size_t head = period < n ? period : n;
  double sum = 0.0;
  // For example values 2, 4, 6 with period 3 give 2, 3, 4; out[period - 1] then holds the plain
  // mean that seeds the chain.
  for (std::size_t i = 0; i < head; ++i) {
    sum += values[i];
    out[i] = sum / static_cast<double>(i + 1);
  }
  // Input no longer than the period gets running means only.
  if (head == n) return out;
  detail::WilderChain<ValueTerms> chain{{values.data()}, out.data(), detail::WilderWeights(period)};
  internal::run_side_by_side<8>(chain, out[period - 1], period, n, internal::forgetting_steps(chain.w.share));
  return out;
}

}  // namespace velmoric::indicators::trend
