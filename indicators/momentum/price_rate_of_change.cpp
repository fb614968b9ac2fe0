/*
 * Writes each value's percentage change against a lagged value into a caller's span; the series
 * overload sizes a vector and forwards to it.
 */
#include "indicators/momentum/price_rate_of_change.hpp"

#include "indicators/momentum/period_check.hpp"

#include "indicators/internal/generated_series.hpp"

namespace velmoric::indicators::momentum {

Result<void> price_rate_of_change(In values, std::optional<std::uint32_t> period, std::span<double> out) {
  const std::uint32_t p32 = period.value_or(3);
  if (auto ok = check_periods({p32}); !ok) return std::unexpected(ok.error());
  // The lag is capped at n so the leading zero fill stays inside the output; when period is at
  // least n, every position is 0.0.
  const std::size_t n = values.size(), p = p32 < n ? p32 : n;
  const double* v = values.data();
  double* o = out.data();
  for (std::size_t i = 0; i < p; ++i) o[i] = 0.0;
  using indicators::detail::Pair;
  const Pair minus_one = {-1.0, -1.0}, hundred = {100.0, 100.0};
  // Both lambdas compute the same formula, for one position or for two adjacent ones: v[i] = 110
  // and v[i - 3] = 100 give (1.1 - 1) * 100 = 10.
  indicators::detail::write_in_order(
      o, p, n, [&](std::size_t i) { return (v[i] / v[i - p] + -1.0) * 100.0; },
      [&](std::size_t i) { return (indicators::detail::load_pair(v + i) / indicators::detail::load_pair(v + i - p) + minus_one) * hundred; });
  return {};
}

Result<Series> price_rate_of_change(In values, std::optional<std::uint32_t> period) {
  Series out(values.size());
  // A refused period returns only the error, and the sized series is dropped.
  if (auto ok = price_rate_of_change(values, period, out); !ok) return std::unexpected(ok.error());
  return out;
}

}  // namespace velmoric::indicators::momentum
