#include "indicators/momentum/price_rate_of_change.hpp"

#include "indicators/momentum/period_check.hpp"

#include <cstdint>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace velmoric::indicators::momentum {

Result<void> price_rate_of_change(In values, std::optional<std::uint32_t> period, std::span<double> out) {
  const std::uint32_t p32 = period.value_or(3);
  if (auto ok = check_periods({p32}); !ok) return std::unexpected(ok.error());
  const std::size_t n = values.size(), p = p32 < n ? p32 : n;
  const double* v = values.data();
  double* o = out.data();
  for (std::size_t i = 0; i < p; ++i) o[i] = 0.0;
  std::size_t i = p;
#ifdef __SSE2__
  // A long result is written past the cache, which leaves the memory bus to
  // the input and the output alone; a short one is wanted in the cache next.
  constexpr std::size_t kLong = std::size_t{1} << 17;
  if (n - i >= kLong && (reinterpret_cast<std::uintptr_t>(o + i) & 15) != 0) {
    o[i] = (v[i] / v[i - p] + -1.0) * 100.0;
    ++i;
  }
  if (n - i >= kLong && (reinterpret_cast<std::uintptr_t>(o + i) & 15) == 0) {
    const __m128d minus_one = _mm_set1_pd(-1.0), hundred = _mm_set1_pd(100.0);
    for (; i + 2 <= n; i += 2) {
      const __m128d r = _mm_div_pd(_mm_loadu_pd(v + i), _mm_loadu_pd(v + i - p));
      _mm_stream_pd(o + i, _mm_mul_pd(_mm_add_pd(r, minus_one), hundred));
    }
    _mm_sfence();
  }
#endif
  for (; i < n; ++i) o[i] = (v[i] / v[i - p] + -1.0) * 100.0;
  return {};
}

Result<Series> price_rate_of_change(In values, std::optional<std::uint32_t> period) {
  Series out(values.size());
  if (auto ok = price_rate_of_change(values, period, out); !ok) return std::unexpected(ok.error());
  return out;
}

}  // namespace velmoric::indicators::momentum
