// Smoothing and window primitives nearly every indicator is built from.
// None of them fails; a period that gives no value yields NaN positions.
#pragma once

#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

#include "indicators/internal/error.hpp"

namespace velmoric::indicators {

namespace internal {
Series sma(In values, std::size_t period);
Series ema(In values, std::size_t period);
Series smma(In values, std::size_t period);
Series moving_std(In values, std::size_t period);
Series moving_sum(In values, std::size_t period);
// Over the highs' length; lows shorter than the highs, or closes more than one
// shorter, give an empty vector.
Series true_range(In highs, In lows, In closes);
Series nan_vec(std::size_t n);
// Population deviation of one window by the running mean of its definition
// (what moving_std falls back to); also hands back that mean.
double window_deviation(In window, double period, double& mean);

// sma and ema written into a caller's storage as long as values, every
// element of it: the way to an output that is not zero-filled first.
void sma_into(In values, std::size_t period, std::span<double> out);
void ema_into(In values, std::size_t period, std::span<double> out);

// The largest magnitude among values (0 for none), or NaN when one of them
// is not finite: the finiteness check and a bound on every sum, in one pass.
double finite_magnitude(In values);
// The smallest magnitude among values (infinity for none; a NaN, when there
// is one, may or may not be what comes back).
double smallest_magnitude(In values);

// Steps an average that keeps 1 - share of its state each step takes to
// forget where it started: the start shrinks below 2^-60 of itself, then a
// margin lets the last units in the last place agree as well.
inline std::size_t forgetting_steps(double share) {
  const double steps = 60.0 / -std::log2(1.0 - share) + 16.0 / share + 16.0;
  return steps < 0x1p40 ? static_cast<std::size_t>(steps) : std::size_t(-1) / 2;
}

// (highs[i] + lows[i]) * 0.5 over the highs' length (lows at least as long).
Series median_price(In highs, In lows);
// a[i] - b[i] over the length of a (b at least as long); NaN where either is.
Series difference(In a, In b);
// NaN up to the first value that is a number, then the `ema` of the rest:
// the signal line of an oscillator that has its own warm-up.
Series ema_from_first_value(In values, std::size_t period);

// Kernels with a form in four double lanes (AVX2) build it next to their
// usual one where the compiler can, and take it where the processor runs it.
#if defined(__GNUC__) && defined(__x86_64__)
#define VELMORIC_FOUR_LANES 1
#define VELMORIC_FOUR_LANES_TARGET gnu::target("avx2")
bool four_lanes();
#endif

// Storage for the intermediate series of one call: the thread keeps it from
// call to call up to a size worth keeping (the host's allocator would hand a
// large block back to the system, to fault it in again page by page), and a
// larger one is the call's own. One per call.
class Scratch {
 public:
  Scratch() = default;
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  ~Scratch();
  double* get(std::size_t n);

 private:
  std::vector<double> own_;
  bool holds_kept_ = false;
};

// Throws std::bad_alloc when a result of this many doubles in total could
// never be held by this machine, before any of it is allocated (a parameter
// can set a length far beyond any input).
void require_allocatable(std::size_t doubles);
}  // namespace internal

namespace trend {
Series rma(In values, std::size_t period);
Series moving_max(In values, std::size_t period);
Series moving_min(In values, std::size_t period);
}  // namespace trend

namespace utils {
Series rolling_max(In values, std::size_t window);
Series rolling_min(In values, std::size_t window);
}  // namespace utils

}  // namespace velmoric::indicators
