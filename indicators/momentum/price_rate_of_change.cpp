#include "indicators/momentum/price_rate_of_change.hpp"

#include "indicators/momentum/period_check.hpp"

namespace velmoric::indicators::momentum {

Result<Series> price_rate_of_change(In values, std::optional<std::uint32_t> period) {
  const std::uint32_t p32 = period.value_or(3);
  if (auto ok = check_periods({p32}); !ok) return std::unexpected(ok.error());
  const std::size_t n = values.size(), p = p32;
  Series out(n, 0.0);
  for (std::size_t i = p; i < n; ++i) out[i] = (values[i] / values[i - p] + -1.0) * 100.0;
  return out;
}

}  // namespace velmoric::indicators::momentum
