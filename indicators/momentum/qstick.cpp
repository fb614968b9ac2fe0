/*
 * Averages each bar's close minus open over a sliding window after cutting both series to their
 * common length.
 */
#include "indicators/momentum/qstick.hpp"

#include <algorithm>

#include "indicators/internal/primitives.hpp"

namespace velmoric::indicators::momentum {

Series qstick(In opens, In closes, std::optional<std::uint32_t> period) {
  const std::size_t n = std::min(opens.size(), closes.size());
  return internal::sma(internal::difference(closes.first(n), opens.first(n)), period.value_or(14));
}

}  // namespace velmoric::indicators::momentum
