/*
 * Computes each bar's ((high + low) + close) / 3; the checked entry validates lengths, then
 * finiteness of each column, before calling the unchecked loop.
 */
#include "indicators/trend/typical_price.hpp"

namespace velmoric::indicators::trend {

Series typical_price::unchecked(In highs, In lows, In closes) {
  Series out(highs.size());
  // Parentheses fix the addition order; floating addition is not associative, so regrouping may
  // change the last bit.
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = ((highs[i] + lows[i]) + closes[i]) / 3.0;
  return out;
}

Result<Series> typical_price(In highs, In lows, In closes) {
  if (auto ok = check_lengths({highs.size(), lows.size(), closes.size()}); !ok) return std::unexpected(ok.error());
  // The first column failing the finite check supplies the returned error.
  for (In column : {highs, lows, closes})
    if (auto ok = check_finite(column); !ok) return std::unexpected(ok.error());
  return typical_price::unchecked(highs, lows, closes);
}

}  // namespace velmoric::indicators::trend
