#include "indicators/volatility/common.hpp"

#include <cmath>

#include "indicators/internal/primitives.hpp"

namespace velmoric::indicators::volatility::detail {

Result<std::size_t> checked_period(std::uint32_t period) {
  if (period == 0) return std::unexpected(IndicatorError::invalid_period(0));
  return static_cast<std::size_t>(period);
}

Check check_price_lengths(In highs, In lows, In closes) {
  return check_lengths({highs.size(), lows.size(), closes.size()});
}

Check check_prices_present(In highs, In lows, In closes) {
  if (auto r = check_price_lengths(highs, lows, closes); !r) return r;
  if (highs.empty()) return std::unexpected(IndicatorError::invalid_input("Highs, lows, and closings arrays cannot be empty"));
  return {};
}

Check check_prices_finite(In highs, In lows, In closes) {
  for (In s : {highs, lows, closes})
    if (auto r = check_finite(s); !r) return r;
  return {};
}

Series average_true_range(In highs, In lows, In closes, std::size_t period) {
  return trend::rma(internal::true_range(highs, lows, closes), period);
}

void envelope(In middle, In offset, double k, Series& upper, Series& lower) {
  const std::size_t n = middle.size();
  upper.assign(n, kNaN);
  lower.assign(n, kNaN);
  for (std::size_t i = 0; i < n; ++i) {
    if (std::isnan(middle[i]) || std::isnan(offset[i])) continue;
    upper[i] = middle[i] + k * offset[i];
    lower[i] = middle[i] - k * offset[i];
  }
}

}  // namespace velmoric::indicators::volatility::detail
